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
