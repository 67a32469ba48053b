"""Tests of web/assemble_page.py's putting together of the page's modules.

    assemble_page_test.py [TEST...]

Each case writes small modules into a folder of its own, puts them
together with `assemble_page.py --script`, and runs the result with node
as the module the page holds, or checks the one message of a refusal; and
the page's data blocks go through its base 85 and back with node.
"""
import base64
import hashlib
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import unittest
import zlib

WEB = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web")
ASSEMBLE = os.path.join(WEB, "assemble_page.py")
PYTHON = "/usr/bin/python3"
sys.path.insert(0, WEB)
import assemble_page  # noqa: E402


class AssembleTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="palconv-assemble-")

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def assemble(self, modules, entry="main.js"):
        """Writes `modules` (name -> text) and puts them together from
        `entry`: (exit status, script, stderr)."""
        for name, text in modules.items():
            with open(os.path.join(self.folder, name), "w", encoding="utf-8") as handle:
                handle.write(text)
        out = os.path.join(self.folder, "script.mjs")
        result = subprocess.run([PYTHON, ASSEMBLE, "--script", os.path.join(self.folder, entry), out],
                                capture_output=True, text=True, check=False)
        script = ""
        if result.returncode == 0:
            with open(out, encoding="utf-8") as handle:
                script = handle.read()
        return result.returncode, script, result.stderr

    def run_script(self, script):
        result = subprocess.run(["node", "--input-type=module"], input=script, capture_output=True, text=True,
                                check=False)
        self.assertEqual(result.returncode, 0, result.stderr)
        return result.stdout

    def test_each_module_runs_once_after_those_it_imports_with_its_own_names(self):
        modules = {
            # Both modules have a `count` of their own; b.js is imported twice.
            "a.js": 'import { twice } from "./b.js";\nconst count = 1;\nexport function fromA() {\n'
                    '  return twice(count);\n}\n',
            "b.js": 'const count = 100;\nconsole.log("b runs");\nexport const twice = (n) => 2 * n + count;\n',
            "main.js": 'import { fromA } from "./a.js";\nimport {\n  twice,\n} from "./b.js";\n'
                       'console.log(fromA(), twice(5));\n',
        }
        status, script, error = self.assemble(modules)
        self.assertEqual(status, 0, error)
        self.assertEqual(self.run_script(script), "b runs\n102 110\n")
        self.assertEqual(script.count("// web/b.js"), 1)

    def test_jsdoc_blocks_are_left_out_and_casts_kept(self):
        modules = {"main.js": '/**\n * A typedef for the checker.\n * @typedef {number} Count\n */\n'
                              '/** @type {Count} */\nconst n = /** @type {number} */ (3);\n'
                              '/** @type {number} */ const m = 4;\nconsole.log(n + m);\n'}
        status, script, error = self.assemble(modules)
        self.assertEqual(status, 0, error)
        self.assertNotIn("@typedef", script)
        self.assertEqual(script.count("@type {"), 2)
        self.assertEqual(self.run_script(script), "7\n")

    def test_what_cannot_be_put_together_is_refused_by_name(self):
        cases = [
            ("a circle", {"main.js": 'import { a } from "./a.js";\nexport const m = a;\n',
                          "a.js": 'import { m } from "./main.js";\nexport const a = 1;\n'},
             "the modules import each other in a circle: main.js -> a.js -> main.js"),
            ("a name not exported", {"main.js": 'import { b } from "./a.js";\nconsole.log(b);\n',
                                     "a.js": "const b = 1;\nexport const a = b;\n"},
             "main.js imports b from a.js, which exports no such name"),
            ("another kind of export", {"main.js": "export default 3;\n"},
             "main.js: only `import { ... } from \"./module.js\";` and `export function|class|const` are put "
             "together, not: export default 3;"),
            ("a block never closed", {"main.js": "/** open\nconst a = 1;\n"},
             "a JSDoc block (/** ...) is never closed"),
        ]
        for what, modules, message in cases:
            with self.subTest(what=what):
                for name in os.listdir(self.folder):
                    os.remove(os.path.join(self.folder, name))
                status, _, error = self.assemble(modules)
                self.assertEqual(status, 1)
                self.assertEqual(error, f"assemble_page.py: {message}\n")

    # A page's template and files, small; "%", which no data block holds,
    # keeps the pieces apart.
    PAGE_FILES = {"page.html": "%".join(
                      ["<style>@STYLE@</style>", "@CSP@", "@WASM@", "@CORE@", "@PAGE@", "@START@", "@EXAMPLE_FILE@",
                       "@EXAMPLE_ART@"]),
                  "page.css": "body {\n  color: #ff0000;\n}\n", "core.js": "var createCore = (count) => count + 1;\n",
                  "main.js": "const answer = 40;\nconsole.log(answer + 2);\n", "core.wasm": "\0asm",
                  "example.bin": "x" * 1024, "example.png": "x"}
    ESBUILD = shutil.which("esbuild") or "/usr/bin/esbuild"
    ZOPFLI = shutil.which("zopfli") or "/usr/bin/zopfli"

    def assemble_page(self, esbuild, changed, zopfli=ZOPFLI):
        """Assembles a page from PAGE_FILES with `changed` in place of
        some, its blocks deflated by `zopfli`: (exit status, page or None,
        stderr)."""
        for name, text in {**self.PAGE_FILES, **changed}.items():
            with open(os.path.join(self.folder, name), "w", encoding="utf-8") as handle:
                handle.write(text)
        out = os.path.join(self.folder, "palconv.html")
        names = ("page.html", "page.css", "core.js", "core.wasm", out, "main.js", "example.bin", "example.png")
        result = subprocess.run([PYTHON, ASSEMBLE, esbuild, zopfli] + [os.path.join(self.folder, name) for name in names],
                                capture_output=True, text=True, check=False)
        page = None
        if os.path.exists(out):
            with open(out, encoding="utf-8") as handle:
                page = handle.read()
        return result.returncode, page, result.stderr

    def test_the_style_and_scripts_are_minified_and_hashed_as_minified(self):
        status, page, error = self.assemble_page(self.ESBUILD, {})
        self.assertEqual(status, 0, error)
        style, policy, _, core, script, start, example, _ = page.split("%")
        self.assertEqual(style, "<style>body{color:red}\n</style>")
        core, script, example = (zlib.decompress(self.decoded([block])[0][0]).decode() for block in (core, script, example))
        # The core's script keeps its top-level name, which the page calls; the rest is shortened.
        self.assertTrue(core.startswith("var createCore="), core)
        self.assertNotIn("count", core)
        self.assertNotIn("answer", script)
        self.assertEqual(example, "x" * 1024)
        # Each block is zopfli's stream, not zlib's.
        _, _, wasm, _, _, _, example_block, _ = page.split("%")
        for block, name in ((wasm, "core.wasm"), (example_block, "example.bin")):
            zopfli = subprocess.run([self.ZOPFLI, "--zlib", "-c", os.path.join(self.folder, name)],
                                    capture_output=True, check=True).stdout
            self.assertEqual(self.decoded([block])[0][0], zopfli)
        self.assertEqual(self.run_script(script), "42\n")
        for text in (start, core, script):
            self.assertIn(self.digest(text), policy.split("script-src ", 1)[1].split(";", 1)[0])
        self.assertIn(f"style-src {self.digest(style[len('<style>'):-len('</style>')])};", policy)

    def decoded(self, texts):
        """Each of `texts` as the page's two decoders give it back: [(bytes
        of the starter's, bytes of core.js's)]."""
        core = os.path.join(self.folder, "core.mjs")
        shutil.copyfile(os.path.join(WEB, "core.js"), core)
        script = (f"import {{ decodedBase85 }} from {json.dumps(core)};\n"
                  f"const decoded = {assemble_page.DECODED};\n"
                  f"const hex = (bytes) => Buffer.from(bytes).toString('hex');\n"
                  f"const texts = {json.dumps(texts)};\n"
                  f"console.log(JSON.stringify(texts.map((t) => [hex(decoded(t)), hex(decodedBase85(t))])));\n")
        return [(bytes.fromhex(a), bytes.fromhex(b)) for a, b in json.loads(self.run_script(script))]

    def test_data_blocks_go_through_base_85_and_back(self):
        noise = random.Random(85)
        cases = [bytes(n) for n in range(13)] + [b"\xff" * n for n in range(13)]
        cases += [bytes(noise.randrange(256) for _ in range(n)) for n in list(range(1, 13)) * 4 + [4093, 65536]]
        cases += [bytes(range(256)), b"</script><!--<script>-->" * 3]
        texts = [assemble_page.base85(data) for data in cases]
        # Git's base 85 (Python's b85encode) counts the same, with other digits.
        git = str.maketrans("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz!#$%&()*+-;<=>?@^_`{|}~",
                            assemble_page.DIGITS)
        for data, text, (start, core) in zip(cases, texts, self.decoded(texts)):
            with self.subTest(length=len(data), data=data[:8].hex()):
                self.assertEqual(text, base64.b85encode(data).decode("ascii").translate(git))
                self.assertEqual(len(text), len(data) + (len(data) + 3) // 4)
                self.assertTrue(set(text) <= set(assemble_page.DIGITS), text)
                self.assertEqual(start, data)
                self.assertEqual(core, data)

    def test_the_digits_cannot_end_or_change_a_data_block_and_stand_in_a_string(self):
        digits = assemble_page.DIGITS
        self.assertEqual(len(set(digits)), 85)
        self.assertTrue(all("!" <= c <= "~" for c in digits), digits)
        self.assertEqual(set(digits) & set("<&\"'\\`"), set())
        self.assertEqual(list(digits), sorted(digits))

    @staticmethod
    def digest(text):
        return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode("ascii") + "'"

    def test_the_page_is_not_written_when_its_style_or_scripts_cannot_be_minified_or_deflated(self):
        esbuild = self.ESBUILD
        copier = os.path.join(tempfile.mkdtemp(prefix="palconv-copier-"), "copier")
        self.addCleanup(shutil.rmtree, os.path.dirname(copier))
        with open(copier, "w", encoding="utf-8") as handle:
            handle.write('#!/bin/sh\nexec cat "$3"\n')
        os.chmod(copier, 0o755)
        # A zlib stream, of other bytes than it was given.
        other = os.path.join(os.path.dirname(copier), "other")
        with open(other, "w", encoding="utf-8") as handle:
            handle.write(f"#!{PYTHON}\nimport sys, zlib\nsys.stdout.buffer.write(zlib.compress(b'other'))\n")
        os.chmod(other, 0o755)
        cases = [
            ("no esbuild", "/nonexistent/esbuild", {},
             "assemble_page.py: cannot run /nonexistent/esbuild to minify the page: No such file or directory "
             "(Debian: apt-get install esbuild)\n"),
            ("a script esbuild cannot read", esbuild, {"core.js": "var = ;\n"}, f"assemble_page.py: {esbuild} --loader=js: "),
            ("no zopfli", esbuild, {}, "assemble_page.py: cannot run /nonexistent/zopfli to deflate the page: No such file "
             "or directory (Debian: apt-get install zopfli)\n", "/nonexistent/zopfli"),
            ("a zopfli that fails", esbuild, {}, "assemble_page.py: /bin/false: exit status 1\n", "/bin/false"),
            ("a zopfli that gives what it was given", esbuild, {},
             f"assemble_page.py: {copier} gave no zlib stream: Error -3 while decompressing data: incorrect header "
             "check\n", copier),
            ("a zopfli that deflates other bytes", esbuild, {},
             f"assemble_page.py: {other} gave a zlib stream of other bytes than it was given\n", other),
        ]
        for what, program, changed, message, *zopfli in cases:
            with self.subTest(what=what):
                status, page, error = self.assemble_page(program, changed, *zopfli)
                self.assertEqual(status, 1)
                self.assertTrue(error.startswith(message), error)
                self.assertIsNone(page)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"] + [f"AssembleTest.{name}" for name in sys.argv[1:]])
