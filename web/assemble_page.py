#!/usr/bin/env python3
"""Assembles the palconv page into one self-contained HTML file.

    assemble_page.py ESBUILD ZOPFLI TEMPLATE STYLE CORE_JS CORE_WASM OUTPUT PAGE_JS EXAMPLE_FILE EXAMPLE_ART
    assemble_page.py --script PAGE_JS OUTPUT

The template's @STYLE@ is replaced by the style, @WASM@, @CORE@ and @PAGE@
by the WebAssembly, the core's script and the page's script, each deflated
by ZOPFLI (the zopfli program, whose zlib streams are some 5 % smaller than
zlib's own at its best) and in base 85 (DIGITS): data blocks that the page inflates with
the browser's own DecompressionStream, so the page stays small and nothing
is fetched;
@START@ by the script that inflates the two scripts and runs them, core
first; and @CSP@ by a Content-Security-Policy that allows exactly these
three scripts and the style (by their SHA-256 hashes: a script the starter
puts in the page runs only when its text is the one hashed), WebAssembly,
and nothing else: no connection, no other file; @EXAMPLE_FILE@ and
@EXAMPLE_ART@ by the bundled example (a custom-palette file and a PNG),
deflated and in base 85 too, for the page's "Open the example". The style
and both scripts are minified by ESBUILD (the esbuild program) first, and
hashed as minified. With --script, only the page's script is written, as
it is put together.

The page's script is its modules put together: PAGE_JS and every module it
imports, each once, after those it imports. A module imports names from
others beside it (`import { a, b } from "./other.js";`) and exports its
declarations (`export function`, `export class`, `export const`); each
becomes a function of its own whose result holds its exports, so a module's
other names stay its own, as they do in a browser that loads modules one by
one (which a page opened from disk cannot: it may fetch nothing). Their
JSDoc blocks, for the type checker, are left out.
"""
import base64
import hashlib
import os
import re
import subprocess
import sys
import tempfile
import zlib

IMPORT = re.compile(r'^import\s*\{([^}]*)\}\s*from\s*"\./([a-z_]+\.js)";[ \t]*\n', re.M)
EXPORT = re.compile(r"^export (?:async function|function|class|const) ([A-Za-z_$][\w$]*)", re.M)
LEFT = re.compile(r"^(?:import|export)\b.*", re.M)


# The digits of the data blocks' base 85: the printable ASCII characters
# but " & ' < > \ ` $ and %. Without "<" no block can hold "</script" or
# "<!--", the only text that ends a script's data or changes how the
# browser reads it; and the digits can stand in a JavaScript string as they
# are. Each 4 bytes are 5 digits, the first the highest (0 is "!"); the last
# 1 to 3 bytes are padded with zeros, and only their first 2 to 4 digits
# kept.
DIGITS = "".join(chr(c) for c in range(0x21, 0x7F) if chr(c) not in "\"&'<>\\`$%")

# The bytes of a data block's base-85 text (of a length that is not 1 more
# than a multiple of 5): each group of digits missing ones padded with the
# highest, "~", and its value's bytes taken, as many as the group stands for.
DECODED = f"""(text) => {{
    const bytes = new Uint8Array((text.length * 4) / 5);
    const digit = new Uint8Array(128);
    for (let d = 0; d < 85; d++) digit["{DIGITS}".charCodeAt(d)] = d;
    for (let i = 0, j = 0; i < text.length; i += 5) {{
      let value = 0;
      for (let k = i; k < i + 5; k++) value = value * 85 + (k < text.length ? digit[text.charCodeAt(k)] : 84);
      // (the last group's bytes past the end are dropped: a typed array takes none)
      for (let shift = 24; shift >= 0; shift -= 8) bytes[j++] = value >>> shift;
    }}
    return bytes;
  }}"""

# Inflates the core's script and the page's, each a data block, and runs
# them in that order; says so on the status line when it cannot.
START = f"""(async () => {{
  const decoded = {DECODED};
  const inflated = (id) => {{
    const bytes = decoded(document.getElementById(id).textContent.trim());
    return new Response(new Blob([bytes]).stream().pipeThrough(new DecompressionStream("deflate"))).text();
  }};
  try {{
    const [core, page] = await Promise.all([inflated("core-script"), inflated("page-script")]);
    for (const [text, type] of [[core, "text/javascript"], [page, "module"]]) {{
      const script = document.createElement("script");
      script.type = type;
      script.textContent = text;
      document.body.append(script);
    }}
  }} catch (error) {{
    document.getElementById("status").textContent = `This browser cannot start the page: ${{error}}`;
  }}
}})();"""


def base85(data):
    """`data` in the data blocks' base 85 (DIGITS)."""
    out = []
    for start in range(0, len(data), 4):
        group = data[start:start + 4]
        value = int.from_bytes(group.ljust(4, b"\0"), "big")
        digits = []
        for _ in range(5):
            value, digit = divmod(value, 85)
            digits.append(DIGITS[digit])
        out.append("".join(reversed(digits))[:len(group) + 1])
    return "".join(out)


def deflated(zopfli, data):
    """`data` deflated by `zopfli` as a zlib stream, in base 85."""
    with tempfile.NamedTemporaryFile(prefix="palconv-block-") as block:
        block.write(data)
        block.flush()
        try:
            result = subprocess.run([zopfli, "--zlib", "-c", block.name], capture_output=True, check=False)
        except OSError as error:
            fail(f"cannot run {zopfli} to deflate the page: {error.strerror} (Debian: apt-get install zopfli)")
    if result.returncode != 0:
        fail(f"{zopfli}: {result.stderr.decode('utf-8', 'replace').strip() or f'exit status {result.returncode}'}")
    try:
        inflated = zlib.decompress(result.stdout)
    except zlib.error as error:
        fail(f"{zopfli} gave no zlib stream: {error}")
    if inflated != data:
        fail(f"{zopfli} gave a zlib stream of other bytes than it was given")
    return base85(result.stdout)


def digest(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode("ascii") + "'"


def read(path):
    with open(path, encoding="utf-8") as handle:
        return handle.read()


def fail(message):
    sys.exit(f"assemble_page.py: {message}")


def variable(name):
    return "module_" + name[:-len(".js")]


def without_type_blocks(text):
    """`text` without its whole-line JSDoc blocks (/** ... */), which are for
    the type checker, not the browser; a block with code after it on its
    last line stays."""
    out = []
    block = []
    for line in text.splitlines(keepends=True):
        if not block and not line.lstrip().startswith("/**"):
            out.append(line)
            continue
        block.append(line)
        if "*/" in line:
            if line.split("*/", 1)[1].strip():
                out.extend(block)
            block = []
    if block:
        fail("a JSDoc block (/** ...) is never closed")
    return "".join(out)


def bundle(entry):
    """The modules from `entry` on, as one script."""
    folder = os.path.dirname(os.path.abspath(entry))
    modules = {}  # name -> (imports [(names, from)], body, exports), in the order they run
    visiting = []

    def visit(name):
        if name in modules:
            return
        if name in visiting:
            fail(f"the modules import each other in a circle: {' -> '.join(visiting + [name])}")
        visiting.append(name)
        text = without_type_blocks(read(os.path.join(folder, name)))
        imports = [([n.strip() for n in names.split(",") if n.strip()], source)
                   for names, source in IMPORT.findall(text)]
        body = IMPORT.sub("", text)
        exports = EXPORT.findall(body)
        body = EXPORT.sub(lambda m: m.group(0)[len("export "):], body)
        left = LEFT.search(body)
        if left:
            fail(f"{name}: only `import {{ ... }} from \"./module.js\";` and `export function|class|const` "
                 f"are put together, not: {left.group(0)}")
        for names, source in imports:
            visit(source)
            missing = [n for n in names if not re.fullmatch(r"[A-Za-z_$][\w$]*", n) or n not in modules[source][2]]
            if missing:
                fail(f"{name} imports {', '.join(missing)} from {source}, which exports no such name")
        visiting.pop()
        modules[name] = (imports, body, exports)

    visit(os.path.basename(entry))
    pieces = []
    for name, (imports, body, exports) in modules.items():
        head = "".join(f"const {{ {', '.join(names)} }} = {variable(source)};\n" for names, source in imports)
        pieces.append(f"// web/{name}\nconst {variable(name)} = (() => {{\n{head}{body.rstrip()}\n"
                      f"return {{ {', '.join(exports)} }};\n}})();\n")
    return "\n".join(pieces)


def read_bytes(path):
    with open(path, "rb") as handle:
        return handle.read()


def minified(esbuild, text, *options):
    """`text` as `esbuild --minify` gives it back: names shortened, spaces
    and comments left out. A script's top-level names stay as they are
    unless `options` hold --format=esm (a module's are its own)."""
    try:
        result = subprocess.run([esbuild, "--minify", "--log-level=warning", *options], input=text,
                                capture_output=True, text=True, encoding="utf-8", check=False)
    except OSError as error:
        fail(f"cannot run {esbuild} to minify the page: {error.strerror} (Debian: apt-get install esbuild)")
    if result.returncode != 0 or result.stderr.strip():
        fail(f"{esbuild} {' '.join(options)}: {result.stderr.strip() or f'exit status {result.returncode}'}")
    return result.stdout


def main(esbuild, zopfli, template_path, style_path, core_path, wasm_path, output_path, page_path, example_file,
         example_art):
    template = read(template_path)
    style = minified(esbuild, read(style_path), "--loader=css")
    core = minified(esbuild, read(core_path), "--loader=js")
    page = minified(esbuild, bundle(page_path), "--loader=js", "--format=esm")
    wasm = deflated(zopfli, read_bytes(wasm_path))
    policy = "; ".join([
        "default-src 'none'",
        f"script-src {digest(START)} {digest(core)} {digest(page)} 'wasm-unsafe-eval'",
        f"style-src {digest(style)}",
        "base-uri 'none'",
        "form-action 'none'",
    ])
    pieces = {"@CSP@": policy, "@STYLE@": style, "@WASM@": wasm, "@CORE@": deflated(zopfli, core.encode("utf-8")),
              "@PAGE@": deflated(zopfli, page.encode("utf-8")), "@START@": START,
              "@EXAMPLE_FILE@": deflated(zopfli, read_bytes(example_file)),
              "@EXAMPLE_ART@": deflated(zopfli, read_bytes(example_art))}
    out = template
    for marker, text in pieces.items():
        if out.count(marker) != 1:
            fail(f"the template must hold {marker} exactly once")
        before, after = out.split(marker)
        out = before + text + after
    write(output_path, out)


def write(path, text):
    with open(path, "w", encoding="utf-8", newline="\n") as handle:
        handle.write(text)


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "--script":
        write(sys.argv[3], bundle(sys.argv[2]))
    elif len(sys.argv) == 11:
        main(*sys.argv[1:])
    else:
        sys.exit(__doc__)
