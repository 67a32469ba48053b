"""Browser tests of the palconv page, against the command-line tool.

    page_test.py PAGE PALCONV [TEST...]

Drives PAGE (build/web/palconv.html, opened from file://) in headless
Chromium: chooses fixture files of several sizes, clicks every slot's
download and compares each file's bytes with what PALCONV writes for the
same file and slot. TEST names test methods to run (all when none).
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from selenium.webdriver.common.by import By

import browser

PAGE = PALCONV = None


def numbered(size):
    """Byte i is (i * 7 + 1) mod 256, so that every slot differs."""
    return bytes((i * 7 + 1) % 256 for i in range(size))


def palconv_output(path, slot, work):
    out = os.path.join(work, "cli.pal")
    result = subprocess.run([PALCONV, path, out, str(slot)], capture_output=True, check=False)
    if result.returncode != 0:
        raise AssertionError(f"palconv {path} {slot} failed: {result.stdout!r}")
    with open(out, "rb") as handle:
        return handle.read()


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="palconv-page-")
        cls.downloads = os.path.join(cls.work, "downloads")
        cls.files = os.path.join(cls.work, "files")
        os.mkdir(cls.downloads)
        os.mkdir(cls.files)
        cls.driver = browser.start(cls.downloads, os.path.join(cls.work, "profile"))

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        shutil.rmtree(cls.work, ignore_errors=True)

    def fixture(self, name, data):
        path = os.path.join(self.files, name)
        with open(path, "wb") as handle:
            handle.write(data)
        return path

    def open_page(self):
        self.driver.get("file://" + PAGE)
        browser.wait_for(lambda: self.driver.execute_script("return 'ready' in document.body.dataset"),
                         "the core to load")

    def choose(self, path):
        self.driver.find_element(By.ID, "palette-file").send_keys(path)
        name = os.path.basename(path)
        browser.wait_for(lambda: self.driver.execute_script(
            "return document.getElementById('slots').dataset.file === arguments[0]", name), f"{name} to show")

    def status(self):
        return self.driver.find_element(By.CSS_SELECTOR, "[role=status]").text

    def slot(self, number):
        return self.driver.find_element(By.CSS_SELECTOR, f'#slots [data-slot="{number}"]')

    def check_slots_match_cli(self, path, download_name):
        """Every slot's swatches and download are what palconv writes."""
        slots = self.driver.find_elements(By.CSS_SELECTOR, "#slots [data-slot]")
        self.assertEqual([s.get_attribute("data-slot") for s in slots], [str(n) for n in range(16)])
        size = os.path.getsize(path)
        for number in range(16):
            with self.subTest(file=os.path.basename(path), slot=number):
                expected = palconv_output(path, number, self.work)
                lines = expected.decode("ascii").split("\r\n")
                element = self.slot(number)
                titles = [s.get_attribute("title") for s in element.find_elements(By.CSS_SELECTOR, "[data-color]")]
                self.assertEqual(titles, lines[3:19])
                note = element.find_element(By.CLASS_NAME, "extent").text
                start = number * 64
                if size >= start + 64:
                    self.assertEqual(note, "")
                elif size > start:
                    self.assertIn("Partly past the end", note)
                else:
                    self.assertIn("Past the end", note)
                element.find_element(By.CSS_SELECTOR, "[data-download]").click()
                self.assertEqual(browser.downloaded(self.downloads, download_name(number)), expected)

    def test_every_size_downloads_what_the_cli_writes(self):
        # name, size: empty, shorter than one slot, between slots, exactly
        # the 16 slots, and longer.
        cases = [("empty.bin", 0, "empty"), ("short", 30, "short"), ("ramps.v2.cpal", 200, "ramps.v2"),
                 ("full.bin", 1024, "full"), ("long.bin", 3000, "long")]
        self.open_page()
        for name, size, base in cases:
            path = self.fixture(name, numbered(size))
            self.choose(path)
            self.assertIn(name, self.status())
            self.assertIn(f"{size:,} byte", self.status())
            self.check_slots_match_cli(path, lambda n, base=base: f"{base}-{n}.pal")

    def test_short_file_says_which_slots_lie_past_the_end(self):
        self.open_page()
        self.choose(self.fixture("between.bin", numbered(200)))
        self.assertIn("slot 3 lies partly past its end", self.status())
        self.assertIn("slots 4 to 15 lie past its end", self.status())

    def test_huge_sparse_file_reads_only_its_start(self):
        path = os.path.join(self.files, "huge.bin")
        with open(path, "wb") as handle:
            handle.seek(15 * 64)
            handle.write(numbered(64))
            handle.truncate(6 << 30)
        self.open_page()
        self.choose(path)
        self.assertIn("6,442,450,944 bytes", self.status())
        self.check_slots_match_cli(path, lambda n: f"huge-{n}.pal")

    def test_dropped_file_shows_like_a_chosen_one(self):
        self.open_page()
        data = numbered(1024)
        self.driver.execute_script("""
            const file = new File([new Uint8Array(arguments[0])], "dropped.bin");
            const transfer = new DataTransfer();
            transfer.items.add(file);
            document.querySelector("main").dispatchEvent(
                new DragEvent("drop", {dataTransfer: transfer, bubbles: true, cancelable: true}));
        """, list(data))
        browser.wait_for(lambda: self.driver.execute_script(
            "return document.getElementById('slots').dataset.file === 'dropped.bin'"), "the dropped file")
        self.check_slots_match_cli(self.fixture("dropped.bin", data), lambda n: f"dropped-{n}.pal")

    def test_unreadable_file_is_reported_and_the_page_stays_usable(self):
        self.open_page()
        path = self.fixture("gone.bin", numbered(1024))
        self.choose(path)
        os.remove(path)
        # The chosen file is gone: reading it again fails.
        self.driver.execute_script(
            "document.getElementById('palette-file').dispatchEvent(new Event('change'))")
        browser.wait_for(lambda: "Cannot read gone.bin" in self.status(), "the read error")
        self.assertIn("error", self.driver.find_element(By.ID, "status").get_attribute("class"))
        path = self.fixture("after.bin", numbered(100))
        self.choose(path)
        self.assertNotIn("error", self.driver.find_element(By.ID, "status").get_attribute("class"))
        self.check_slots_match_cli(path, lambda n: f"after-{n}.pal")

    # The way back: importing an edited palette into a slot.

    def import_into(self, slot, path):
        self.slot(slot).find_element(By.CSS_SELECTOR, "input[data-import]").send_keys(path)
        name = os.path.basename(path)
        return browser.wait_for(lambda: name in self.status() and self.status(), f"the import of {name}")

    def whole_file(self, name):
        self.driver.find_element(By.CSS_SELECTOR, "[data-download-file]").click()
        return browser.downloaded(self.downloads, name)

    def is_changed(self, slot):
        return self.slot(slot).get_attribute("data-changed") is not None

    def test_round_trip_of_every_slot_gives_back_the_file(self):
        original = numbered(1500)
        path = self.fixture("round.bin", original)
        self.open_page()
        self.choose(path)
        for slot in range(16):
            with self.subTest(slot=slot):
                self.slot(slot).find_element(By.CSS_SELECTOR, "[data-download]").click()
                palette = self.fixture(f"round-{slot}.pal", browser.downloaded(self.downloads, f"round-{slot}.pal"))
                self.assertEqual(self.import_into(slot, palette), f"Imported round-{slot}.pal into slot {slot}.")
                self.assertTrue(self.is_changed(slot))
                self.assertEqual(self.whole_file("round.bin"), original)

    def test_sixteen_color_lf_palette_replaces_the_slot_and_reverts(self):
        original = numbered(1024)
        path = self.fixture("art.bin", original)
        colors = [(10 * i, 255 - i, i) for i in range(16)]
        palette = self.fixture("edited.pal", ("JASC-PAL\n0100\n16\n" + "".join(
            f"{r} {g} {b}\n" for r, g, b in colors)).encode("ascii"))
        self.open_page()
        self.choose(path)
        self.assertEqual(self.import_into(5, palette), "Imported edited.pal into slot 5.")
        self.assertTrue(self.is_changed(5))
        self.assertFalse(self.is_changed(4))
        titles = [s.get_attribute("title") for s in self.slot(5).find_elements(By.CSS_SELECTOR, "[data-color]")]
        self.assertEqual(titles, [f"{r} {g} {b}" for r, g, b in colors])
        expected = bytearray(original)
        for i, (r, g, b) in enumerate(colors):
            expected[5 * 64 + i * 4:5 * 64 + i * 4 + 3] = bytes((b, g, r))  # the spare byte stays
        changed = self.whole_file("art.bin")
        self.assertEqual(changed, bytes(expected))
        # The slot's own download is the command line's output for the new file.
        self.slot(5).find_element(By.CSS_SELECTOR, "[data-download]").click()
        self.assertEqual(browser.downloaded(self.downloads, "art-5.pal"),
                         palconv_output(self.fixture("changed.bin", changed), 5, self.work))

        self.slot(5).find_element(By.CSS_SELECTOR, "[data-revert]").click()
        self.assertFalse(self.is_changed(5))
        self.assertEqual(self.whole_file("art.bin"), original)

    def test_malformed_palette_names_the_line_and_changes_nothing(self):
        original = numbered(1024)
        path = self.fixture("keep.bin", original)
        bad = self.fixture("bad.pal", b"JASC-PAL\r\n0100\r\n4\r\n1 2 3\r\n1 2 3\r\n1 2 3\r\n1 256 3\r\n")
        self.open_page()
        self.choose(path)
        self.assertEqual(self.import_into(2, bad),
                         "Cannot import bad.pal into slot 2: line 7: 256 is not a color value (0 to 255)")
        self.assertIn("error", self.driver.find_element(By.ID, "status").get_attribute("class"))
        self.assertFalse(self.is_changed(2))
        self.assertEqual(self.whole_file("keep.bin"), original)

    def test_tail_of_a_long_file_comes_back_unchanged(self):
        original = numbered(5000)
        path = self.fixture("long.bin", original)
        colors = [(min(i, 255),) * 3 for i in range(1, 257)]  # colors after the 16th are not black
        palette = self.fixture("grey.pal", ("JASC-PAL\r\n0100\r\n256\r\n" + "".join(
            f"{r} {g} {b} 255\r\n" for r, g, b in colors)).encode("ascii"))
        self.open_page()
        self.choose(path)
        self.assertIn("the 240 other colors after the 16th that are not black were left out",
                      self.import_into(15, palette))
        changed = self.whole_file("long.bin")
        self.assertEqual(len(changed), len(original))
        self.assertEqual(changed[:960], original[:960])
        self.assertEqual(changed[960:1024], b"".join(bytes((v, v, v, original[960 + i * 4 + 3]))
                                                     for i, (v, _, _) in enumerate(colors[:16])))
        self.assertEqual(changed[1024:], original[1024:])

    def test_import_past_the_end_extends_the_file_with_zeros(self):
        original = numbered(100)
        path = self.fixture("tiny.bin", original)
        palette = self.fixture("one.pal", b"JASC-PAL\n0100\n1\n9 8 7")
        self.open_page()
        self.choose(path)
        self.import_into(3, palette)
        self.assertEqual(self.whole_file("tiny.bin"), original + bytes(92) + bytes((7, 8, 9, 0)) + bytes(60))

    def test_page_cannot_connect_anywhere(self):
        self.open_page()
        policy = self.driver.execute_script(
            "return document.querySelector('meta[http-equiv=Content-Security-Policy]').content")
        self.assertIn("default-src 'none'", policy)
        self.assertNotIn("connect-src", policy)
        violated = self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            document.addEventListener("securitypolicyviolation", (e) => done(e.effectiveDirective));
            fetch("http://127.0.0.1:9/").catch(() => {});
        """)
        self.assertEqual(violated, "connect-src")
        # The page itself, with its core, ran without breaking its policy.
        errors = [entry["message"] for entry in self.driver.get_log("browser") if entry["level"] == "SEVERE"
                  and "127.0.0.1:9" not in entry["message"]]
        self.assertEqual(errors, [])


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    PAGE, PALCONV = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=[sys.argv[0], "-v"] + [f"PageTest.{name}" for name in sys.argv[3:]])
