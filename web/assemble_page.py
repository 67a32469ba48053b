#!/usr/bin/env python3
"""Assembles the palconv page into one self-contained HTML file.

    assemble_page.py TEMPLATE STYLE CORE_JS CORE_WASM OUTPUT PAGE_JS...

The template's @STYLE@ and @CORE@ are replaced by the files' contents,
@PAGE@ by the page's scripts one after the other (one script, so they share
its names), @WASM@ by the WebAssembly in base64 (a data block the page
decodes and hands to the core, so nothing is fetched), and @CSP@ by a
Content-Security-Policy that allows exactly these inline scripts and style
(by their SHA-256 hashes), WebAssembly, and nothing else: no connection, no
other file.
"""
import base64
import hashlib
import sys


def digest(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode("ascii") + "'"


def main(template_path, style_path, core_path, wasm_path, output_path, *page_paths):
    def read(path):
        with open(path, encoding="utf-8") as handle:
            return handle.read()

    template, style, core = map(read, (template_path, style_path, core_path))
    page = "\n".join(map(read, page_paths))
    with open(wasm_path, "rb") as handle:
        wasm = base64.b64encode(handle.read()).decode("ascii")
    for name, text in (("core script", core), ("page script", page)):
        if "</script" in text.lower():
            sys.exit(f"assemble_page.py: the {name} holds '</script', which would end it early")
    policy = "; ".join([
        "default-src 'none'",
        f"script-src {digest(core)} {digest(page)} 'wasm-unsafe-eval'",
        f"style-src {digest(style)}",
        "base-uri 'none'",
        "form-action 'none'",
    ])
    pieces = {"@CSP@": policy, "@STYLE@": style, "@WASM@": wasm, "@CORE@": core, "@PAGE@": page}
    out = template
    for marker, text in pieces.items():
        if out.count(marker) != 1:
            sys.exit(f"assemble_page.py: the template must hold {marker} exactly once")
        before, after = out.split(marker)
        out = before + text + after
    with open(output_path, "w", encoding="utf-8", newline="\n") as handle:
        handle.write(out)


if __name__ == "__main__":
    if len(sys.argv) < 7:
        sys.exit(__doc__)
    main(*sys.argv[1:])
