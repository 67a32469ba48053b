"""Browser tests of the palconv page, against the command-line tool.

    page_test.py PAGE PALCONV [TEST...]

Drives PAGE (build/web/palconv.html, opened from file://) in headless
Chromium: chooses fixture files of several sizes, clicks every slot's
download and compares each file's bytes with what PALCONV writes for the
same file and slot. TEST names test methods to run (all when none).
"""
import io
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.select import Select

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


# The canvas's pixels as the page shows them, [R, G, B, A] a pixel: read
# from #art-shown, the part of the art in its region drawn over the canvas
# (its pixel at the middle of each of the canvas's; null for those of the
# canvas it does not cover); or, when the page draws the canvas whole
# instead (palconv.html?whole-canvas), from the canvas.
SHOWN_PIXELS = """
function shownPixels() {
    const canvas = document.getElementById("art-view");
    const shown = document.getElementById("art-shown");
    if (shown.hidden) return Array.from(canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data);
    const box = canvas.getBoundingClientRect();
    const part = shown.getBoundingClientRect();
    const data = shown.getContext("2d").getImageData(0, 0, shown.width, shown.height).data;
    const pixels = [];
    for (let y = 0; y < canvas.height; y++) {
        for (let x = 0; x < canvas.width; x++) {
            const across = (box.left + (x + 0.5) * box.width / canvas.width - part.left) / part.width;
            const down = (box.top + (y + 0.5) * box.height / canvas.height - part.top) / part.height;
            const at = (Math.floor(down * shown.height) * shown.width + Math.floor(across * shown.width)) * 4;
            pixels.push(...(across >= 0 && across < 1 && down >= 0 && down < 1 ? data.subarray(at, at + 4)
                : [null, null, null, null]));
        }
    }
    return pixels;
}
"""


class PageTest(unittest.TestCase):
    whole_canvas = False  # the page opened to draw its art's canvas whole, not the part in view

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
        browser.open_page(self.driver, PAGE + ("?whole-canvas" if self.whole_canvas else ""))

    def on_both_paths(self, check):
        """Runs `check` with the art shown as the part in view, then with its canvas drawn whole."""
        try:
            for whole in (False, True):
                with self.subTest(whole_canvas=whole):
                    self.whole_canvas = whole
                    check()
        finally:
            self.whole_canvas = False

    def choose(self, path, shows=True):
        browser.choose(self.driver, path, shows)

    def status(self):
        return self.driver.find_element(By.CSS_SELECTOR, "[role=status]").text

    def slot(self, number):
        return self.driver.find_element(By.CSS_SELECTOR, f'#slots [data-slot="{number}"]')

    def slot_action(self, number, selector):
        """The control `selector` of #slot-actions, slot `number` selected by its number."""
        self.click_in_view(self.slot(number).find_element(By.CSS_SELECTOR, "[data-slot-number]"))
        actions = self.driver.find_element(By.ID, "slot-actions")
        self.assertEqual(actions.get_attribute("data-slot"), str(number))
        return actions.find_element(By.CSS_SELECTOR, selector)

    def click_in_view(self, element):
        """Clicks `element` once scrolled to the middle of its scroller: on a
        phone, the art above and the sheet below hold their place over the palette."""
        self.driver.execute_script("arguments[0].scrollIntoView({block: 'center'})", element)
        element.click()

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
                self.slot_action(number, "[data-download]").click()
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
        browser.drop(self.driver, "main", [("dropped.bin", data)])
        browser.wait_for(lambda: self.driver.execute_script(
            "return document.getElementById('slots').dataset.file === 'dropped.bin'"), "the dropped file")
        self.check_slots_match_cli(self.fixture("dropped.bin", data), lambda n: f"dropped-{n}.pal")

    def test_unreadable_file_is_reported_and_the_page_stays_usable(self):
        self.open_page()
        path = self.fixture("gone.bin", numbered(1000))
        # Every read of the file fails, as a read of a file gone from the disk does.
        self.driver.execute_script("""
            const read = Blob.prototype.arrayBuffer;
            Blob.prototype.arrayBuffer = function () {
                return this.size === 1000 ? Promise.reject(new DOMException("gone", "NotReadableError"))
                                          : read.call(this);
            };
        """)
        self.choose(path, shows=False)
        browser.wait_for(lambda: "Cannot read gone.bin" in self.status(), "the read error")
        self.assertIn("error", self.driver.find_element(By.ID, "status").get_attribute("class"))
        path = self.fixture("after.bin", numbered(100))
        self.choose(path)
        self.assertNotIn("error", self.driver.find_element(By.ID, "status").get_attribute("class"))
        self.check_slots_match_cli(path, lambda n: f"after-{n}.pal")

    # The way back: importing an edited palette into a slot.

    def import_into(self, slot, path):
        self.slot_action(slot, "input[data-import]").send_keys(path)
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
                self.slot_action(slot, "[data-download]").click()
                palette = self.fixture(f"round-{slot}.pal", browser.downloaded(self.downloads, f"round-{slot}.pal"))
                self.assertEqual(self.import_into(slot, palette), f"Imported round-{slot}.pal into slot {slot}: "
                                 "it holds the slot's own colors, so nothing changed.")
                self.assertFalse(self.is_changed(slot))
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
        self.slot_action(5, "[data-download]").click()
        self.assertEqual(browser.downloaded(self.downloads, "art-5.pal"),
                         palconv_output(self.fixture("changed.bin", changed), 5, self.work))

        self.slot_action(5, "[data-revert]").click()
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
        self.assertIn("the 240 other colors after color 15 that are not black were left out",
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

    # Nothing lost, nothing silent.

    HOLD_READS = """
        // Holds back every read of a Blob of `size` bytes until releaseReads();
        // readsSettled() tells when the released reads have reached the page.
        const size = arguments[0];
        const read = Blob.prototype.arrayBuffer;
        const held = [];
        let settled = 0;
        window.heldReads = () => held.length;
        window.readsSettled = () => settled;
        window.releaseReads = () => held.splice(0).forEach((release) => release());
        Blob.prototype.arrayBuffer = function () {
            if (this.size !== size) return read.call(this);
            return new Promise((resolve, reject) => held.push(() => read.call(this).then(resolve, reject)
                .finally(() => setTimeout(() => { settled += 1; }, 0))));
        };
    """

    def hold_reads(self, size):
        self.driver.execute_script(self.HOLD_READS, size)

    def release_reads(self):
        browser.wait_for(lambda: self.driver.execute_script("return heldReads() > 0"), "a held read")
        self.driver.execute_script("releaseReads()")
        browser.wait_for(lambda: self.driver.execute_script("return readsSettled() > 0"), "the read to end")

    def shown_titles(self, slot):
        # Read at once: a file shown meanwhile replaces the slots' elements.
        return self.driver.execute_script(
            "return [...document.querySelectorAll(`#slots [data-slot='${arguments[0]}'] [data-color]`)].map((s) => s.title)",
            slot)

    def test_import_started_on_one_file_is_dropped_when_another_opens(self):
        first = self.fixture("first.bin", numbered(1024))
        second_data = bytes(1024)
        second = self.fixture("second.bin", second_data)
        palette = self.fixture("slow.pal", ("JASC-PAL\r\n0100\r\n16\r\n" + "9 9 9\r\n" * 16).encode("ascii"))
        self.open_page()
        self.choose(first)
        self.hold_reads(os.path.getsize(palette))
        self.slot_action(3, "input[data-import]").send_keys(palette)
        browser.wait_for(lambda: self.driver.execute_script("return heldReads() > 0"), "the palette's read")
        self.choose(second)
        self.release_reads()
        status = browser.wait_for(lambda: "slow.pal" in self.status() and self.status(), "the import's end")
        self.assertEqual(status, "The import of slow.pal into slot 3 was dropped: first.bin is no longer open.")
        self.assertFalse(self.is_changed(3))
        self.assertEqual(self.shown_titles(3), ["0 0 0"] * 16)
        self.assertEqual(self.whole_file("second.bin"), second_data)

    def test_the_file_chosen_last_is_shown_when_an_earlier_read_ends_later(self):
        slow = self.fixture("slow.bin", numbered(700))
        quick = self.fixture("quick.bin", bytes(10))
        for how in ("chosen", "dropped"):
            with self.subTest(how=how):
                self.open_page()
                self.hold_reads(700)
                if how == "chosen":
                    self.choose(slow, shows=False)
                    browser.wait_for(lambda: self.driver.execute_script("return heldReads() > 0"), "the slow read")
                    self.choose(quick)
                else:
                    browser.drop(self.driver, "main", [("slow.bin", numbered(700))])
                    browser.wait_for(lambda: self.driver.execute_script("return heldReads() > 0"), "the slow read")
                    browser.drop(self.driver, "main", [("quick.bin", bytes(10))])
                    browser.wait_for(lambda: self.driver.execute_script(
                        "return document.getElementById('slots').dataset.file === 'quick.bin'"), "quick.bin")
                self.release_reads()
                self.assertEqual(self.driver.execute_script("return document.getElementById('slots').dataset.file"),
                                 "quick.bin")
                self.assertTrue(self.status().startswith("quick.bin: 10 bytes."), self.status())
                self.assertEqual(self.whole_file("quick.bin"), bytes(10))

    def test_whole_file_download_of_a_small_file_changed_on_disk_is_the_file_as_opened(self):
        original = numbered(2000)
        path = self.fixture("moving.bin", original)
        palette = self.fixture("one.pal", b"JASC-PAL\n0100\n1\n9 8 7\n")
        self.open_page()
        self.choose(path)
        self.import_into(2, palette)
        with open(path, "ab") as handle:
            handle.write(b"appended")
        os.utime(path, (os.path.getmtime(path) + 10,) * 2)
        expected = bytearray(original)
        expected[128:131] = bytes((7, 8, 9))
        self.assertEqual(self.whole_file("moving.bin"), bytes(expected))

    def test_large_file_changed_on_disk_says_so_and_carries_the_changes_over(self):
        path = os.path.join(self.files, "large.bin")
        size = (16 << 20) + 4096
        with open(path, "wb") as handle:
            handle.write(numbered(1024))
            handle.truncate(size)
        palette = self.fixture("one.pal", b"JASC-PAL\n0100\n1\n9 8 7\n")
        self.open_page()
        self.choose(path)
        self.import_into(1, palette)
        with open(path, "r+b") as handle:
            handle.seek(size)
            handle.write(b"tail")
        os.utime(path, (os.path.getmtime(path) + 10,) * 2)
        self.driver.find_element(By.CSS_SELECTOR, "[data-download-file]").click()
        status = browser.wait_for(lambda: "changed on disk" in self.status() and self.status(), "the refusal")
        self.assertTrue(status.startswith("Cannot download large.bin: it changed on disk"), status)
        self.assertIn("choose it again to carry the changes to slot 1 over to it", status)
        # In the page's words, not the browser's.
        self.assertIn("it changed on disk since it was opened, so this page can no longer read it.", status)
        self.assertNotIn("permission", status)
        self.assertIn("error", self.driver.find_element(By.ID, "status").get_attribute("class"))
        self.assertTrue(self.is_changed(1))
        self.choose(path)
        self.assertIn("The changes to slot 1 are carried over.", self.status())
        self.assertTrue(self.is_changed(1))
        changed = self.whole_file("large.bin")
        self.assertEqual(len(changed), size + 4)
        self.assertEqual(changed[64:68], bytes((7, 8, 9, numbered(1024)[67])))
        self.assertEqual(changed[:64], numbered(64))
        self.assertEqual(changed[-4:], b"tail")

    def test_choosing_the_same_file_again_reads_it_again(self):
        path = self.fixture("again.bin", bytes(1024))
        self.open_page()
        self.choose(path)
        self.assertEqual(self.shown_titles(0), ["0 0 0"] * 16)
        self.fixture("again.bin", bytes([5]) * 1024)
        self.choose(path, shows=False)
        browser.wait_for(lambda: self.shown_titles(0) == ["5 5 5"] * 16, "the new content")

    def test_palette_is_imported_on_a_slot_and_refused_elsewhere(self):
        original = numbered(1024)
        path = self.fixture("open.bin", original)
        text = b"JASC-PAL\r\n0100\r\n1\r\n1 2 3\r\n"
        palette = self.fixture("dropped.pal", text)
        self.open_page()
        self.choose(path)
        refusal = "dropped.pal is a palette, not a custom-palette file: drop it on a slot, or use a slot's Import."
        browser.drop(self.driver, "main", [("dropped.pal", text)])
        self.assertEqual(browser.wait_for(lambda: "dropped.pal" in self.status() and self.status(), "refusal"),
                         refusal)
        self.choose(palette, shows=False)
        browser.wait_for(lambda: self.status() == refusal, "the chooser's refusal")
        self.assertEqual(self.driver.execute_script("return document.getElementById('slots').dataset.file"),
                         "open.bin")
        self.assertEqual(self.whole_file("open.bin"), original)

        browser.drop(self.driver, '[data-slot="4"] .swatches', [("dropped.pal", text), ("a.bin", b"x"), ("b", b"")])
        status = browser.wait_for(lambda: "dropped.pal" in self.status() and "Imported" in self.status()
                                  and self.status(), "the import")
        self.assertIn("into slot 4", status)
        self.assertIn("2 other files were ignored", status)
        self.assertTrue(self.is_changed(4))
        self.assertEqual(self.shown_titles(4)[0], "1 2 3")

        # A file dropped on a slot is read as a palette whatever it is, and
        # refused there when it is none: nothing else opens.
        browser.drop(self.driver, '[data-slot="2"]', [("next.bin", bytes(64)), ("c.bin", b"x")])
        status = browser.wait_for(lambda: "next.bin" in self.status() and self.status(), "the refusal on a slot")
        self.assertTrue(status.startswith("Cannot import next.bin into slot 2: "), status)
        self.assertEqual(self.driver.execute_script("return document.getElementById('slots').dataset.file"),
                         "open.bin")
        self.assertFalse(self.is_changed(2))

    def test_unchanged_import_of_a_short_file_changes_no_byte(self):
        # size, slot: empty, shorter than a slot, one slot, between slots.
        self.open_page()
        for size, slot in ((0, 0), (10, 0), (10, 3), (64, 1), (98, 1), (98, 0)):
            with self.subTest(size=size, slot=slot):
                original = numbered(size)
                self.choose(self.fixture(f"short{size}.bin", original))
                self.slot_action(slot, "[data-download]").click()
                name = f"short{size}-{slot}.pal"
                palette = self.fixture(name, browser.downloaded(self.downloads, name))
                self.assertIn("nothing changed", self.import_into(slot, palette))
                self.assertFalse(self.is_changed(slot))
                self.assertEqual(self.whole_file(f"short{size}.bin"), original)

    def test_long_names_give_downloads_of_at_most_200_bytes(self):
        def fitted(base, suffix):
            characters = list(base)
            while len(("".join(characters) + suffix).encode("utf-8")) > 200:
                characters.pop()
            return "".join(characters) + suffix

        palette = self.fixture("one.pal", b"JASC-PAL\n0100\n1\n9 8 7\n")
        self.open_page()
        for base in ("a" * 251, "\U0001F3A8" * 62, "\u00e9" * 125):
            with self.subTest(length=len(base.encode("utf-8"))):
                path = self.fixture(base + ".bin", numbered(1024))
                self.choose(path)
                self.slot_action(3, "[data-download]").click()
                self.assertEqual(browser.downloaded(self.downloads, fitted(base, "-3.pal")),
                                 palconv_output(path, 3, self.work))
                self.import_into(3, palette)
                self.assertEqual(len(self.whole_file(fitted(base, ".bin"))), 1024)

    def test_file_names_are_shown_isolated(self):
        name = "evil\u202egnp.bin"
        palette = self.fixture("x\u202elap.pal", b"JASC-PAL\n0100\n1\n9 8 7\n")
        self.open_page()
        self.choose(self.fixture(name, numbered(1024)))
        self.import_into(3, palette)
        # Every text that holds a name's override sits in a <bdi> of its own,
        # and every attribute that is shown (a title, a label) isolates it.
        loose = self.driver.execute_script("""
            const loose = [];
            const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
            for (let node = walker.nextNode(); node; node = walker.nextNode()) {
                if (node.data.includes("\\u202e") && node.parentElement.localName !== "bdi") loose.push(node.data);
            }
            for (const element of document.querySelectorAll("*")) {
                for (const name of ["title", "aria-label", "alt", "placeholder"]) {
                    const value = element.getAttribute(name) || "";
                    if (value.includes("\\u202e") && !/\\u2068[^\\u2069]*\\u202e[^\\u2069]*\\u2069/.test(value)) {
                        loose.push(name + "=" + value);
                    }
                }
            }
            return loose;
        """)
        self.assertEqual(loose, [])
        self.assertEqual(self.driver.execute_script(
            "return [...document.querySelectorAll('#status bdi, [data-download-file] bdi')].map(b => b.textContent)"),
            [name, "x\u202elap.pal"])

    def test_import_says_which_colors_it_replaced_and_left_out(self):
        def palette(colors):
            return ("JASC-PAL\n0100\n%d\n" % len(colors) + "".join(f"{r} {g} {b}\n" for r, g, b in colors)).encode()

        self.open_page()
        self.choose(self.fixture("words.bin", numbered(1024)))
        cases = [
            ("five.pal", [(1, 1, 1)] * 5, "Imported five.pal into slot 1: colors 0 to 4 replaced, 5 to 15 kept."),
            ("one.pal", [(2, 2, 2)], "Imported one.pal into slot 1: color 0 replaced, 1 to 15 kept."),
            ("fifteen.pal", [(3, 3, 3)] * 15, "Imported fifteen.pal into slot 1: colors 0 to 14 replaced, 15 kept."),
            ("extra.pal", [(4, 4, 4)] * 16 + [(0, 0, 0), (5, 0, 0)],
             "Imported extra.pal into slot 1. A slot holds 16 colors: the 1 other color after color 15 that is not"
             " black was left out."),
        ]
        for name, colors, expected in cases:
            with self.subTest(name=name):
                self.assertEqual(self.import_into(1, self.fixture(name, palette(colors))), expected)
        # A strip whose palette pngquant reordered: read in its squares' order, with the warning.
        quantized = bytes.fromhex(
            "89504e470d0a1a0a0000000d49484452000000100000000104030000002557336c00000030504c544500009f00001f00"
            "008f0000ff00000f00007f0000ef00006f0000df00005f0000cf00004f0000bf00003f0000af00002fbb398b070000"
            "00114944415408d76370fcbbb354e1cd8a64001492048468a3e2900000000049454e44ae426082")
        self.assertEqual(self.import_into(2, self.fixture("quantized.png", quantized)),
                         "Imported quantized.png into slot 2. The strip's squares show its colors in another order"
                         " than its palette (PLTE chunk) holds them: they were read in the squares' order.")
        stored = self.whole_file("words.bin")
        self.assertEqual([tuple(stored[128 + 4 * k:131 + 4 * k]) for k in range(16)],
                         [(16 * k + 15, 0, 0) for k in range(16)])  # blue, green, red

    # Every palette format, both ways.

    FORMATS = {"pal": "-{}.pal", "gpl": "-{}.gpl", "act": "-{}.act", "ase": "-{}.ase", "txt": "-{}.txt",
               "hex": "-{}.hex", "png-1": "-{}.png", "png-8": "-{}-8x.png", "png-32": "-{}-32x.png",
               "riff": "-{}.pal", "aco": "-{}.aco", "json": "-{}.json"}

    def choose_format(self, value):
        Select(self.driver.find_element(By.ID, "format")).select_by_value(value)

    def test_every_format_downloads_what_palslots_writes_and_comes_back(self):
        original = numbered(1500)
        path = self.fixture("formats.bin", original)
        palslots = os.path.join(os.path.dirname(PALCONV), "palslots")
        self.open_page()
        self.choose(path)
        for value, suffix in self.FORMATS.items():
            with self.subTest(format=value):
                self.choose_format(value)
                unpacked = os.path.join(self.work, "unpacked-" + value)
                os.makedirs(unpacked, exist_ok=True)
                subprocess.run([palslots, "unpack", path, "--format", value, "--output-dir", unpacked], check=True)
                for slot in (0, 7, 15):
                    name = "formats" + suffix.format(slot)
                    self.slot_action(slot, "[data-download]").click()
                    data = browser.downloaded(self.downloads, name)
                    with open(os.path.join(unpacked, name), "rb") as handle:
                        self.assertEqual(data, handle.read(), f"slot {slot}")
                    self.assertIn("nothing changed", self.import_into(slot, self.fixture(name, data)))
                    self.assertFalse(self.is_changed(slot))
                self.assertEqual(self.whole_file("formats.bin"), original)
        # The choice stays when another file is opened.
        self.choose(self.fixture("next.bin", numbered(64)))
        self.assertEqual(self.driver.find_element(By.ID, "format").get_attribute("value"), "json")

    def test_the_format_list_is_the_cores_and_each_format_downloads_what_palslots_writes(self):
        # The list comes from the core's table of formats, as palslots names them:
        # a format added to the core is offered, and checked here, by itself.
        palslots = os.path.join(os.path.dirname(PALCONV), "palslots")
        usage = subprocess.run([palslots, "--help"], capture_output=True, check=True, text=True).stdout
        named = " ".join(usage.split("in format F:")[1].split("palslots pack")[0].split())
        expected = [name.strip() for name in named.replace("(default)", "").replace(" or ", ", ").split(",")]
        path = self.fixture("listed.bin", numbered(1024))
        self.open_page()
        choice = self.driver.find_element(By.ID, "format")
        options = [(o.get_attribute("value"), o.text) for o in choice.find_elements(By.TAG_NAME, "option")]
        self.assertEqual([value for value, _ in options], expected)
        self.assertEqual(options[0], ("pal", "JASC-PAL (.pal)"))
        self.assertEqual(choice.get_attribute("value"), "pal")
        self.choose(path)
        unpacked = os.path.join(self.work, "unpacked-listed")
        for value, label in options:
            with self.subTest(format=value):
                self.choose_format(value)
                os.makedirs(unpacked, exist_ok=True)
                subprocess.run([palslots, "unpack", path, "--format", value, "--output-dir", unpacked], check=True)
                download = self.slot_action(3, "[data-download]")
                name = download.get_attribute("title").removeprefix("Download \u2068").removesuffix("\u2069")
                self.assertTrue(label.endswith(name.removeprefix("listed-3") + ")"), (label, name))
                download.click()
                with open(os.path.join(unpacked, name), "rb") as handle:
                    self.assertEqual(browser.downloaded(self.downloads, name), handle.read())
                shutil.rmtree(unpacked)

    def test_palettes_of_other_programs_import_by_content_whatever_their_name(self):
        original = numbered(1024)
        self.open_page()
        self.choose(self.fixture("others.bin", original))
        cases = [
            ("gimp.pal", b"GIMP Palette\nName: x\n# a comment\n\n255 128 0 orange\n", (255, 128, 0)),
            ("paintnet.txt", b";paint.net Palette File\r\nFF102030\r\n", (16, 32, 48)),
            ("list.gpl", b"#0A0B0C\n", (10, 11, 12)),
            ("renamed (1).bin", bytes((1, 2, 3)) + bytes(765), (1, 2, 3)),
        ]
        for name, data, rgb in cases:
            with self.subTest(name=name):
                self.import_into(6, self.fixture(name, data))
                self.assertEqual(self.shown_titles(6)[0], " ".join(map(str, rgb)))
        status = self.import_into(6, self.fixture("notes.txt", b"just some notes\n"))
        self.assertIn("Cannot import notes.txt into slot 6: not a palette file this reads", status)
        # A GIMP palette dropped anywhere but on a slot is no custom-palette file either.
        browser.drop(self.driver, "main", [("dropped.gpl", cases[0][1])])
        browser.wait_for(lambda: "dropped.gpl is a palette" in self.status(), "the refusal")

    # The editor.

    def color_bytes(self, data, slot, index, rgb):
        """`data` with color `index` of `slot` set to `rgb`, its spare byte kept."""
        out = bytearray(data)
        at = slot * 64 + index * 4
        if len(out) < slot * 64 + 64:
            out.extend(bytes(slot * 64 + 64 - len(out)))
        out[at:at + 3] = bytes((rgb[2], rgb[1], rgb[0]))
        return bytes(out)

    def swatch(self, slot, index):
        return self.slot(slot).find_element(By.CSS_SELECTOR, f'[data-color][data-index="{index}"]')

    def selection_text(self):
        return self.driver.find_element(By.ID, "selection").text

    def set_hex(self, text):
        field = self.driver.find_element(By.ID, "hex")
        field.clear()
        field.send_keys(text + Keys.ENTER)

    def set_picker(self, hex_code):
        self.driver.execute_script("""
            const picker = document.querySelector('#selection input[type=color]');
            picker.value = arguments[0];
            picker.dispatchEvent(new Event('input', {bubbles: true}));
            picker.dispatchEvent(new Event('change', {bubbles: true}));
        """, hex_code)

    def pressed(self):
        return self.driver.execute_script(
            "return [...document.querySelectorAll('[data-color][aria-pressed=true]')]"
            ".map(s => s.closest('[data-slot]').dataset.slot + ':' + s.dataset.index)")

    def test_a_click_or_a_key_selects_one_color_and_shows_its_values(self):
        original = numbered(1024)
        self.open_page()
        self.choose(self.fixture("pick.bin", original))
        self.assertFalse(self.driver.find_element(By.ID, "selection").is_displayed())
        self.swatch(3, 5).click()
        self.assertEqual(self.pressed(), ["3:5"])
        blue, green, red = original[3 * 64 + 20:3 * 64 + 23]
        hex_code = f"#{red:02x}{green:02x}{blue:02x}"
        self.assertIn("Slot 3, color 5", self.selection_text())
        self.assertIn(f"{hex_code} · {red} {green} {blue}", self.selection_text())
        self.assertEqual(self.driver.find_element(By.ID, "hex").get_attribute("value"), hex_code)
        self.assertEqual(self.driver.find_element(By.CSS_SELECTOR, "#selection input[type=color]")
                         .get_attribute("value"), hex_code)
        self.assertEqual(self.swatch(3, 5).get_attribute("aria-label"),
                         f"slot 3, color 5: {red} {green} {blue}, {hex_code}")
        # The keyboard: arrows move within the slot, Enter and Space select.
        self.swatch(3, 5).send_keys(Keys.ARROW_RIGHT)
        self.assertEqual(self.pressed(), ["3:6"])
        self.swatch(3, 6).send_keys(Keys.ARROW_DOWN)
        self.assertEqual(self.pressed(), ["3:14"])
        self.swatch(7, 2).send_keys(Keys.ENTER)
        self.assertEqual(self.pressed(), ["7:2"])
        self.swatch(7, 9).send_keys(Keys.SPACE)
        self.assertEqual(self.pressed(), ["7:9"])
        self.assertEqual(self.whole_file("pick.bin"), original)

    def test_hex_field_and_picker_change_the_colors_bytes_only(self):
        original = numbered(1024)
        self.open_page()
        self.choose(self.fixture("edit.bin", original))
        self.swatch(2, 7).click()
        self.set_hex("#FF8000")
        expected = self.color_bytes(original, 2, 7, (255, 128, 0))
        self.assertTrue(self.is_changed(2))
        self.assertFalse(self.is_changed(1))
        self.assertEqual(self.driver.find_element(By.ID, "download-file").text,
                         "Download changed edit.bin (not downloaded yet)")
        self.assertEqual(self.whole_file("edit.bin"), expected)
        self.assertEqual(self.driver.find_element(By.ID, "download-file").text, "Download changed edit.bin")
        for bad in ("#ff80", "zzzzzz", "#ff80000", ""):
            with self.subTest(bad=bad):
                self.set_hex(bad)
                self.assertEqual(self.driver.find_element(By.ID, "hex").get_attribute("aria-invalid"), "true")
                self.assertIn("is not a hex color", self.status())
                self.assertEqual(self.whole_file("edit.bin"), expected)
        self.set_hex("00ff7f")
        self.assertIsNone(self.driver.find_element(By.ID, "hex").get_attribute("aria-invalid"))
        expected = self.color_bytes(expected, 2, 7, (0, 255, 127))
        self.swatch(0, 0).click()
        self.set_picker("#102030")
        expected = self.color_bytes(expected, 0, 0, (16, 32, 48))
        self.assertEqual(self.swatch(0, 0).get_attribute("title"), "16 32 48")
        self.assertEqual(self.whole_file("edit.bin"), expected)
        # The slot's own download is the command line's output for the new file.
        self.slot_action(2, "[data-download]").click()
        self.assertEqual(browser.downloaded(self.downloads, "edit-2.pal"),
                         palconv_output(self.fixture("edited.bin", expected), 2, self.work))

    def paste(self, text):
        self.driver.execute_script("""
            const data = new DataTransfer();
            data.setData('text/plain', arguments[0]);
            document.activeElement.dispatchEvent(
                new ClipboardEvent('paste', {clipboardData: data, bubbles: true, cancelable: true}));
        """, text)

    def test_pasting_hex_codes_or_a_palette_into_a_slot(self):
        original = numbered(1024)
        self.open_page()
        self.choose(self.fixture("paste.bin", original))
        self.swatch(4, 9).click()
        self.paste("#010203, 040506\n  #0A0B0C\r\n")
        self.assertEqual(self.status(), "Pasted into slot 4: colors 0 to 2 replaced, 3 to 15 kept.")
        expected = original
        for index, rgb in enumerate(((1, 2, 3), (4, 5, 6), (10, 11, 12))):
            expected = self.color_bytes(expected, 4, index, rgb)
        self.assertEqual(self.whole_file("paste.bin"), expected)
        # The slot's Paste control, reading the clipboard; a palette's text.
        self.driver.execute_script("""
            Object.defineProperty(navigator, 'clipboard', {configurable: true, value: {
                readText: async () => 'JASC-PAL\\n0100\\n2\\n7 7 7\\n8 8 8\\n'}});
        """)
        self.slot_action(6, "[data-paste]").click()
        browser.wait_for(lambda: "slot 6" in self.status(), "the paste")
        expected = self.color_bytes(self.color_bytes(expected, 6, 0, (7, 7, 7)), 6, 1, (8, 8, 8))
        self.assertEqual(self.whole_file("paste.bin"), expected)
        # Text that is no palette changes nothing and says why; it goes to
        # the slot of the selected color.
        self.swatch(4, 9).click()
        self.paste("hello")
        self.assertTrue(self.status().startswith("Cannot paste into slot 4:"), self.status())
        self.assertEqual(self.whole_file("paste.bin"), expected)

    SWATCH_DRAG = """
        const [from, to] = arguments;
        const data = new DataTransfer();
        const fire = (element, type) => element.dispatchEvent(
            new DragEvent(type, {dataTransfer: data, bubbles: true, cancelable: true}));
        fire(from, 'dragstart');
        fire(to, 'dragover');
        fire(to, 'drop');
        fire(from, 'dragend');
    """

    TOUCH_DRAG = """
        const [from, to] = arguments;
        const at = (element) => { const box = element.getBoundingClientRect();
            return {clientX: box.x + box.width / 2, clientY: box.y + box.height / 2}; };
        const fire = (element, type, where) => element.dispatchEvent(new PointerEvent(type,
            {pointerType: 'touch', isPrimary: true, bubbles: true, cancelable: true, ...where}));
        fire(from, 'pointerdown', at(from));
        fire(from, 'pointerup', at(to));
    """

    def test_swapping_colors_by_mouse_touch_and_keyboard(self):
        original = numbered(1024)
        self.open_page()
        self.choose(self.fixture("swap.bin", original))

        def swapped(data, a, b):
            out = bytearray(data)
            (sa, ia), (sb, ib) = a, b
            pa, pb = sa * 64 + ia * 4, sb * 64 + ib * 4
            out[pa:pa + 3], out[pb:pb + 3] = data[pb:pb + 3], data[pa:pa + 3]
            return bytes(out)

        self.driver.execute_script(self.SWATCH_DRAG, self.swatch(1, 0), self.swatch(1, 3))
        expected = swapped(original, (1, 0), (1, 3))
        self.assertEqual(self.whole_file("swap.bin"), expected)
        self.driver.execute_script(self.TOUCH_DRAG, self.swatch(2, 4), self.swatch(5, 8))
        expected = swapped(expected, (2, 4), (5, 8))
        self.assertTrue(self.is_changed(2) and self.is_changed(5))
        self.assertEqual(self.whole_file("swap.bin"), expected)
        self.swatch(0, 6).click()
        ActionChains(self.driver).key_down(Keys.ALT).send_keys(Keys.ARROW_RIGHT).key_up(Keys.ALT).perform()
        expected = swapped(expected, (0, 6), (0, 7))
        self.assertEqual(self.pressed(), ["0:7"])
        ActionChains(self.driver).key_down(Keys.ALT).send_keys(Keys.ARROW_LEFT).key_up(Keys.ALT).perform()
        ActionChains(self.driver).key_down(Keys.ALT).send_keys(Keys.ARROW_LEFT).key_up(Keys.ALT).perform()
        expected = swapped(swapped(expected, (0, 7), (0, 6)), (0, 6), (0, 5))
        self.assertEqual(self.pressed(), ["0:5"])
        self.assertEqual(self.whole_file("swap.bin"), expected)
        # A dropped swatch is no file: the open file stays.
        self.assertEqual(self.driver.execute_script("return document.getElementById('slots').dataset.file"),
                         "swap.bin")

    def test_repeated_colors_within_a_slot_are_marked(self):
        data = bytearray(numbered(1024))
        data[64 * 2 + 4 * 9:64 * 2 + 4 * 9 + 3] = data[64 * 2:64 * 2 + 3]  # slot 2: color 9 repeats color 0
        self.open_page()
        self.choose(self.fixture("twice.bin", bytes(data)))
        marked = self.driver.execute_script(
            "return [...document.querySelectorAll('[data-color][data-duplicate]')]"
            ".map(s => s.closest('[data-slot]').dataset.slot + ':' + s.dataset.index)")
        self.assertEqual(marked, ["2:0", "2:9"])
        # The mark is no picture only: the swatch's name says it.
        for index, other in ((0, 9), (9, 0)):
            self.assertTrue(self.swatch(2, index).accessible_name.endswith(f", same as color {other}"),
                            self.swatch(2, index).accessible_name)
        self.assertNotIn("same as", self.swatch(2, 1).accessible_name)
        self.swatch(2, 9).click()
        self.set_hex("#123456")
        self.assertIsNone(self.swatch(2, 0).get_attribute("data-duplicate"))
        self.assertNotIn("same as", self.swatch(2, 0).accessible_name)

    def test_undo_and_redo_every_kind_of_change(self):
        original = numbered(1024)
        self.open_page()
        self.choose(self.fixture("history.bin", original))
        palette = self.fixture("one.pal", b"JASC-PAL\n0100\n1\n9 8 7\n")
        steps = [original]
        self.swatch(3, 1).click()
        self.set_hex("#ff0000")
        steps.append(self.color_bytes(steps[-1], 3, 1, (255, 0, 0)))
        self.swatch(3, 1).click()  # out of the hex field, whose paste is its own
        self.paste("#00ff00")
        steps.append(self.color_bytes(steps[-1], 3, 0, (0, 255, 0)))
        self.driver.execute_script(self.SWATCH_DRAG, self.swatch(3, 0), self.swatch(4, 0))
        swap = bytearray(steps[-1])
        swap[192:195], swap[256:259] = steps[-1][256:259], steps[-1][192:195]
        steps.append(bytes(swap))
        self.import_into(5, palette)
        steps.append(self.color_bytes(steps[-1], 5, 0, (9, 8, 7)))
        self.slot_action(3, "[data-revert]").click()
        reverted = bytearray(steps[-1])
        reverted[192:256] = original[192:256]
        steps.append(bytes(reverted))
        self.assertEqual(self.whole_file("history.bin"), steps[-1])
        undo = self.driver.find_element(By.CSS_SELECTOR, "[data-undo]")
        redo = self.driver.find_element(By.CSS_SELECTOR, "[data-redo]")
        self.assertFalse(redo.is_enabled())
        for expected in reversed(steps[:-1]):
            undo.click()
            self.assertEqual(self.whole_file("history.bin"), expected)
        self.assertFalse(undo.is_enabled())
        self.assertFalse(self.is_changed(3))
        for expected in steps[1:3]:
            redo.click()
            self.assertEqual(self.whole_file("history.bin"), expected)
        # The keys, with Ctrl (and Cmd on macOS).
        body = self.driver.find_element(By.TAG_NAME, "body")
        for modifier in (Keys.CONTROL, Keys.COMMAND):
            with self.subTest(modifier=repr(modifier)):
                ActionChains(self.driver).key_down(modifier).send_keys("z").key_up(modifier).perform()
                self.assertEqual(self.whole_file("history.bin"), steps[1])
                ActionChains(self.driver).key_down(modifier).key_down(Keys.SHIFT).send_keys("z") \
                    .key_up(Keys.SHIFT).key_up(modifier).perform()
                self.assertEqual(self.whole_file("history.bin"), steps[2])
        del body
        # A new change after undoing drops what could be redone.
        undo.click()
        self.swatch(9, 9).click()
        self.set_hex("#0000ff")
        self.assertFalse(redo.is_enabled())
        # Another file starts a history of its own.
        self.choose(self.fixture("other.bin", numbered(64)))
        self.assertFalse(undo.is_enabled())

    def test_another_file_leaves_a_way_back_to_changes_not_downloaded(self):
        original = numbered(1024)
        self.open_page()
        self.choose(self.fixture("first.bin", original))
        self.swatch(1, 1).click()
        self.set_hex("#abcdef")
        expected = self.color_bytes(original, 1, 1, (0xab, 0xcd, 0xef))
        self.choose(self.fixture("second.bin", bytes(1024)))
        back = self.driver.find_element(By.CSS_SELECTOR, "[data-back]")
        self.assertEqual(back.text, "Back to first.bin")
        back.click()
        browser.wait_for(lambda: self.driver.execute_script(
            "return document.getElementById('slots').dataset.file === 'first.bin'"), "first.bin again")
        self.assertTrue(self.is_changed(1))
        self.assertEqual(self.whole_file("first.bin"), expected)
        # Once downloaded, leaving it offers no way back: nothing would be lost.
        self.choose(self.fixture("second.bin", bytes(1024)))
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "[data-back]"), [])

    UNLOAD = """
        const event = new Event("beforeunload", {cancelable: true});
        window.dispatchEvent(event);
        return event.defaultPrevented;
    """

    def asks_before_unload(self):
        return self.driver.execute_script(self.UNLOAD)

    def ways_back(self):
        return [back.text for back in self.driver.find_elements(By.CSS_SELECTOR, "[data-back]")]

    def shows(self, name):
        browser.wait_for(lambda: self.driver.execute_script(
            "return document.getElementById('slots').dataset.file === arguments[0]", name), name)

    def test_every_file_with_changes_not_downloaded_keeps_a_way_back(self):
        first, second = numbered(1024), bytes(1024)
        first_path = self.fixture("a.bin", first)
        self.open_page()
        self.assertFalse(self.asks_before_unload())
        self.choose(first_path)
        self.assertFalse(self.asks_before_unload())
        self.swatch(1, 1).click()
        self.set_hex("#abcdef")
        once = self.color_bytes(first, 1, 1, (0xab, 0xcd, 0xef))
        self.swatch(1, 2).click()
        self.set_hex("#123456")
        twice = self.color_bytes(once, 1, 2, (0x12, 0x34, 0x56))
        self.assertTrue(self.asks_before_unload())
        self.choose(self.fixture("b.bin", second))
        self.swatch(2, 2).click()
        self.set_hex("#fedcba")
        self.assertEqual(self.ways_back(), ["Back to a.bin"])  # an edit elsewhere keeps it
        self.choose(self.fixture("c.bin", second))
        self.assertEqual(self.ways_back(), ["Back to a.bin", "Back to b.bin"])
        # Choosing a.bin again reads it afresh; the changes made to it wait.
        self.choose(first_path)
        self.assertFalse(self.is_changed(1))
        self.assertEqual(self.ways_back(), ["Back to a.bin", "Back to b.bin"])
        self.assertTrue(self.asks_before_unload())
        # Going back gives its changes and their history.
        self.driver.find_elements(By.CSS_SELECTOR, "[data-back]")[0].click()
        self.shows("a.bin")
        self.assertEqual(self.ways_back(), ["Back to b.bin"])
        self.assertEqual(self.whole_file("a.bin"), twice)
        self.driver.find_element(By.CSS_SELECTOR, "[data-undo]").click()
        self.assertEqual(self.whole_file("a.bin"), once)
        self.driver.find_element(By.CSS_SELECTOR, "[data-undo]").click()
        self.assertFalse(self.is_changed(1))
        # Discarding b.bin's changes leaves nothing to ask about.
        self.assertTrue(self.asks_before_unload())
        discard = self.driver.find_element(By.CSS_SELECTOR, "[data-discard]")
        self.assertEqual(discard.accessible_name, "Discard the changes to b.bin")
        discard.click()
        self.assertEqual(self.ways_back(), [])
        self.assertEqual(self.status(), "The changes to b.bin were discarded.")
        self.assertFalse(self.asks_before_unload())

    def test_a_file_dropped_on_a_slot_is_imported_into_it_whatever_its_format(self):
        original = numbered(1024)
        self.open_page()
        self.choose(self.fixture("drops.bin", original))
        for value, suffix in (("act", "-2.act"), ("hex", "-2.hex"), ("png-8", "-2-8x.png"), ("pal", "-2.pal")):
            with self.subTest(format=value):
                self.choose_format(value)
                self.slot_action(2, "[data-download]").click()
                name = "drops" + suffix
                browser.drop(self.driver, '[data-slot="5"] .swatches', [(name, browser.downloaded(self.downloads, name))])
                status = browser.wait_for(lambda: name in self.status() and self.status(), "the drop's import")
                self.assertEqual(status, f"Imported {name} into slot 5.")
                self.assertEqual(self.shown_titles(5), self.shown_titles(2))
                self.shows("drops.bin")
                self.slot_action(5, "[data-revert]").click()
        # What is no palette is refused there with the reader's own words, as the slot's Import says them.
        notes = self.fixture("notes.bin", numbered(300))
        imported = self.import_into(5, notes)
        browser.drop(self.driver, '[data-slot="5"]', [("notes.bin", numbered(300))])
        browser.wait_for(lambda: self.status() == imported and
                         self.driver.execute_script("return !!document.querySelector('#status.error')"), "the refusal")
        self.assertTrue(imported.startswith("Cannot import notes.bin into slot 5: "), imported)
        self.shows("drops.bin")
        self.assertEqual(self.whole_file("drops.bin"), original)

    def test_a_click_on_a_swatch_applies_a_typed_code_and_selects_the_swatch_clicked(self):
        original = numbered(1024)
        for width in (1280, 390):
            with self.subTest(width=width):
                self.driver.set_window_size(width, 900)
                self.open_page()
                self.choose(self.fixture("typed.bin", original))
                self.click_in_view(self.swatch(3, 5))
                field = self.driver.find_element(By.ID, "hex")
                field.clear()
                field.send_keys("#123456")  # no Enter
                self.driver.execute_script("arguments[0].scrollIntoView({block: 'center'})", self.swatch(6, 2))
                ActionChains(self.driver).move_to_element(self.swatch(6, 2)).click().perform()
                self.assertEqual(self.pressed(), ["6:2"])
                self.assertEqual(self.focused(), self.swatch(6, 2))
                self.assertIn("Slot 6, color 2", self.selection_text())
                self.assertEqual(self.swatch(3, 5).get_attribute("title"), "18 52 86")
                self.assertEqual(self.whole_file("typed.bin"), self.color_bytes(original, 3, 5, (0x12, 0x34, 0x56)))
        self.driver.set_window_size(1280, 900)

    def test_hex_codes_on_one_line_paste_into_a_slot(self):
        original = numbered(1024)
        three = [(255, 0, 0), (0, 255, 0), (0, 0, 255)]
        seventeen = [(i + 1, 2 * i, 255 - i) for i in range(17)]
        codes = " ".join(f"#{r:02x}{g:02x}{b:02x}" for r, g, b in seventeen)
        replaced = "Pasted into slot 4: colors 0 to 2 replaced, 3 to 15 kept."
        cases = [
            ("#ff0000 #00ff00 #0000ff", three, replaced),
            ("#ff0000, #00ff00, #0000ff", three, replaced),
            ("ff0000;00FF00 ; 0000ff\n", three, replaced),
            ("#ff0000\t#00ff00,#0000ff", three, replaced),
            (codes, seventeen[:16], "Pasted into slot 4. A slot holds 16 colors: the 1 other color after color 15"
             " that is not black was left out."),
        ]
        self.open_page()
        self.choose(self.fixture("row.bin", original))
        self.swatch(4, 0).click()
        for text, colors, status in cases:
            with self.subTest(text=text):
                self.paste(text)
                self.assertEqual(self.status(), status)
                expected = original
                for index, rgb in enumerate(colors):
                    expected = self.color_bytes(expected, 4, index, rgb)
                self.assertEqual(self.whole_file("row.bin"), expected)
                self.slot_action(4, "[data-revert]").click()
        for text, status in (("#ff0000 #00ff0 #0000ff", 'color 1: "#00ff0" is not a hex color (#rrggbb)'),
                             ("#ff0000; red; #0000ff", 'color 1: "red" is not a hex color (#rrggbb)')):
            with self.subTest(text=text):
                self.paste(text)
                self.assertEqual(self.status(), "Cannot paste into slot 4: " + status)
                self.assertFalse(self.is_changed(4))

    # Copying a slot, and sharing it by a link.

    CLIPBOARD = """
        // A clipboard that keeps what the page writes (window.clipboardText),
        // or, with `refuse`, one that the browser does not let the page write.
        const refuse = arguments[0];
        window.clipboardText = null;
        Object.defineProperty(navigator, 'clipboard', {configurable: true, value: {
            writeText: async (text) => {
                if (refuse) throw new DOMException('not allowed', 'NotAllowedError');
                window.clipboardText = text;
            },
            readText: async () => 'JASC-PAL\\n0100\\n1\\n1 2 3\\n'}});
    """

    def stub_clipboard(self, refuse=False):
        self.driver.execute_script(self.CLIPBOARD, refuse)

    def clipboard_text(self):
        return browser.wait_for(lambda: self.driver.execute_script("return window.clipboardText"), "the clipboard")

    def codes(self, slot):
        return [f"{r:02x}{g:02x}{b:02x}" for r, g, b in
                (map(int, title.split()) for title in self.shown_titles(slot))]

    def slots_colors_put(self, data, slot, colors):
        """`data` with slot `slot` holding the codes `colors`, its spare bytes kept."""
        out = data
        for index, code in enumerate(colors):
            out = self.color_bytes(out, slot, index, bytes.fromhex(code))
        return out

    def test_a_copied_slot_pastes_into_another_as_one_step_keeping_its_spare_bytes(self):
        # size, from, to: a whole file; a short one that the paste extends.
        cases = [(1024, 3, 9, "Pasted the colors of slot 3 of copy1024.bin into slot 9."),
                 (100, 0, 5, "Pasted the colors of slot 0 of copy100.bin into slot 5. Slots 2 to 4, past the end "
                             "of copy100.bin, now hold zeros.")]
        self.open_page()
        for size, source, target, said in cases:
            with self.subTest(size=size):
                original = numbered(size)
                name = f"copy{size}.bin"
                self.choose(self.fixture(name, original))
                self.stub_clipboard()
                copy = self.slot_action(source, "[data-copy-slot]")
                self.assertEqual(copy.accessible_name, f"Copy slot {source}'s colors")
                copy.click()
                colors = self.codes(source)
                # Other programs get the hex codes.
                self.assertEqual(self.clipboard_text(), " ".join("#" + code for code in colors))
                self.assertTrue(self.status().startswith(f"Copied the colors of slot {source}:"), self.status())
                panel = self.driver.find_element(By.ID, "copied")
                self.assertTrue(panel.is_displayed())
                self.assertIn(f"From slot {source} of {name}.", panel.text)
                self.slot_action(target, "[data-paste]").click()
                browser.wait_for(lambda: "Pasted" in self.status(), "the paste")
                self.assertEqual(self.status(), said)
                self.assertEqual(self.codes(target), colors)
                self.assertEqual(self.whole_file(name), self.slots_colors_put(original, target, colors))
                # One step: one undo gives the file back.
                self.driver.find_element(By.CSS_SELECTOR, "[data-undo]").click()
                self.assertEqual(self.whole_file(name), original)
                self.assertFalse(self.driver.find_element(By.CSS_SELECTOR, "[data-undo]").is_enabled())
        # Forgotten, Paste reads the clipboard again.
        self.driver.find_element(By.CSS_SELECTOR, "[data-forget]").click()
        self.assertFalse(self.driver.find_element(By.ID, "copied").is_displayed())
        self.slot_action(2, "[data-paste]").click()
        browser.wait_for(lambda: self.status().startswith("Pasted into slot 2"), "the clipboard's paste")
        self.assertEqual(self.shown_titles(2)[0], "1 2 3")

    def open_link(self, link):
        self.driver.get("about:blank")
        self.driver.get(link)
        browser.wait_for(lambda: self.driver.execute_script("return 'ready' in document.body.dataset"),
                         "the core to load")

    def test_a_shared_link_opens_the_page_with_the_slots_colors_ready_to_paste(self):
        original = numbered(1024)
        self.open_page()
        self.choose(self.fixture("shared.bin", original))
        self.stub_clipboard()
        share = self.slot_action(4, "[data-share]")
        self.assertEqual(share.accessible_name, "Share slot 4's colors as a link")
        share.click()
        colors = self.codes(4)
        link = self.clipboard_text()
        self.assertEqual(link, "file://" + PAGE + "#colors=" + ",".join(colors))
        self.assertTrue(self.status().startswith("Copied a link to the colors of slot 4"), self.status())

        self.open_link(link)
        self.assertEqual(self.status(), "The link holds 16 colors: open a file, then press a slot's Paste to put them in.")
        panel = self.driver.find_element(By.ID, "copied")
        self.assertTrue(panel.is_displayed())
        self.assertIn("From the link.", panel.text)
        self.assertEqual(self.driver.find_element(By.ID, "copied-swatches").get_attribute("aria-label"),
                         "16 colors: " + ", ".join("#" + code for code in colors))
        other = bytes((i * 3 + 5) % 256 for i in range(1024))
        self.choose(self.fixture("other.bin", other))
        self.slot_action(11, "[data-paste]").click()
        self.assertEqual(self.status(), "Pasted the colors of the link into slot 11.")
        self.assertEqual(self.whole_file("other.bin"), self.slots_colors_put(other, 11, colors))
        self.driver.find_element(By.CSS_SELECTOR, "[data-undo]").click()
        self.assertEqual(self.whole_file("other.bin"), other)

        # Where the browser does not let the page write the clipboard, the link shows selected.
        self.stub_clipboard(refuse=True)
        self.slot_action(0, "[data-share]").click()
        field = self.driver.find_element(By.ID, "share-field")
        browser.wait_for(field.is_displayed, "the link's field")
        self.assertEqual(field.get_attribute("value"), "file://" + PAGE + "#colors=" + ",".join(self.codes(0)))
        self.assertEqual(self.focused(), field)
        self.assertEqual(field.accessible_name, "Link to the colors")
        self.assertTrue(self.status().startswith("Press Ctrl+C"), self.status())

        # A link whose colors are not 16 codes says so, and holds nothing to paste.
        for fragment, said in (("#colors=ff0000,00ff00", "it holds 2 colors, not 16"),
                               ("#colors=" + ",".join(colors[:15] + ["red"]), '"red" is not a hex color (rrggbb)')):
            with self.subTest(fragment=fragment):
                self.open_link("file://" + PAGE + fragment)
                self.assertEqual(self.status(), f"The colors of this page's link cannot be read: {said}.")
                self.assertFalse(self.driver.find_element(By.ID, "copied").is_displayed())

    # Variants: adjust and ramp, made by the core as palslots makes them.

    def move_sliders(self, hue, chroma, lightness):
        """Moves the adjust sliders as a pointer does: an input event for each."""
        self.driver.execute_script("""
            for (const [name, value] of arguments[0]) {
                const slider = document.querySelector(`#adjust input[type=range][name=${name}]`);
                slider.value = String(value);
                slider.dispatchEvent(new Event("input", {bubbles: true}));
            }
        """, [["hue", hue], ["chroma", chroma], ["lightness", lightness]])

    @staticmethod
    def slot_titles(data, slot):
        """The swatch titles (red green blue) of `slot` in a whole custom-palette file."""
        return [f"{data[slot * 64 + i * 4 + 2]} {data[slot * 64 + i * 4 + 1]} {data[slot * 64 + i * 4]}"
                for i in range(16)]

    def test_adjust_follows_its_sliders_on_the_swatches_and_the_art_and_applies_as_one_step(self):
        from PIL import Image
        image = Image.open(self.KNIGHT)
        knight, clear = list(image.getdata()), image.info["transparency"]
        with open(self.RAMPS, "rb") as handle:
            original = handle.read()
        # How the colors are chosen, the sliders (degrees, percent), palslots' options, how it is applied.
        cases = [("one color: the whole slot", 4, [(4, 6)], (40, 120, 90), [], "enter"),
                 ("a shift-click range", 4, [(4, 9), (4, 3, "shift")], (-90, 50, 100), ["--colors", "3-9"], "apply"),
                 ("a Shift+arrow range", 6, [(6, 2), "shift-right", "shift-right"], (180, 100, 130),
                  ["--colors", "2-4"], "apply"),
                 ("chroma doubled and lighter: out of sRGB", 9, [(9, 15), (9, 0, "shift")], (0, 200, 150), [], "enter")]
        self.open_page()
        self.choose(self.RAMPS)
        self.choose_art(self.KNIGHT)
        for what, slot, picks, (hue, chroma, lightness), colors, apply in cases:
            with self.subTest(what):
                for pick in picks:
                    if pick == "shift-right":
                        ActionChains(self.driver).key_down(Keys.SHIFT).send_keys(Keys.ARROW_RIGHT) \
                            .key_up(Keys.SHIFT).perform()
                    elif len(pick) == 3:
                        ActionChains(self.driver).key_down(Keys.SHIFT).click(self.swatch(*pick[:2])) \
                            .key_up(Keys.SHIFT).perform()
                    else:
                        self.swatch(*pick).click()
                before_art = self.art_pixels()[0]
                opener = self.driver.find_element(By.CSS_SELECTOR, "[data-adjust]")
                opener.click()
                self.assertEqual(opener.get_attribute("aria-expanded"), "true")
                self.assertEqual(self.focused().get_attribute("name"), "hue")
                expected = self.palslots("adjust", self.RAMPS, "--slot", str(slot), "--hue", str(hue),
                                              "--chroma", str(chroma / 100), "--lightness", str(lightness / 100),
                                              *colors)
                self.assertNotEqual(expected, original)
                # While the sliders move, the swatches and the art show the colors, in the same task.
                self.move_sliders(hue, chroma, lightness)
                self.assertEqual(self.shown_titles(slot), self.slot_titles(expected, slot))
                after_art = self.art_pixels()[0]
                for i, index in enumerate(knight):
                    if index != clear:
                        shown = [int(n) for n in self.slot_titles(expected, slot)[index].split()]
                        self.assertEqual(after_art[i * 4:i * 4 + 3], shown, f"pixel {i}, index {index}")
                self.assertNotEqual(after_art, before_art)
                if apply == "enter":
                    self.focused().send_keys(Keys.ENTER)
                else:
                    self.driver.find_element(By.CSS_SELECTOR, "[data-adjust-apply]").click()
                self.assertFalse(self.driver.find_element(By.ID, "adjust").is_displayed())
                self.assertTrue(self.status().startswith("Adjusted slot"), self.status())
                self.assertEqual(self.whole_file("ramps.bin"), expected)
                # One step: one undo gives the file back.
                self.driver.find_element(By.CSS_SELECTOR, "[data-undo]").click()
                self.assertEqual(self.whole_file("ramps.bin"), original)
                self.assertFalse(self.driver.find_element(By.CSS_SELECTOR, "[data-undo]").is_enabled())
                self.assertEqual(self.art_pixels()[0], before_art)

    def test_escape_or_another_action_ends_an_adjustment(self):
        original = numbered(1024)
        self.open_page()
        self.choose(self.fixture("escape.bin", original))
        self.swatch(5, 1).click()
        self.driver.find_element(By.CSS_SELECTOR, "[data-adjust]").click()
        self.move_sliders(120, 60, 80)
        self.assertTrue(self.is_changed(5))
        # Escape takes it back: the colors as they were, nothing to undo or redo.
        self.focused().send_keys(Keys.ESCAPE)
        self.assertFalse(self.driver.find_element(By.ID, "adjust").is_displayed())
        self.assertEqual(self.status(), "The adjustment of slot 5, colors 0 to 15 was taken back.")
        self.assertEqual(self.focused().get_attribute("data-adjust"), "")
        self.assertFalse(self.is_changed(5))
        self.assertFalse(self.driver.find_element(By.CSS_SELECTOR, "[data-undo]").is_enabled())
        self.assertFalse(self.driver.find_element(By.CSS_SELECTOR, "[data-redo]").is_enabled())
        self.assertEqual(self.whole_file("escape.bin"), original)
        # Cancel does the same; sliders left at rest change nothing.
        self.driver.find_element(By.CSS_SELECTOR, "[data-adjust]").click()
        self.move_sliders(30, 100, 100)
        self.driver.find_element(By.CSS_SELECTOR, "[data-adjust-cancel]").click()
        self.assertEqual(self.whole_file("escape.bin"), original)
        self.driver.find_element(By.CSS_SELECTOR, "[data-adjust]").click()
        self.move_sliders(0, 100, 100)
        self.driver.find_element(By.CSS_SELECTOR, "[data-adjust-apply]").click()
        self.assertEqual(self.status(), "Adjust changed nothing in slot 5, colors 0 to 15.")
        self.assertFalse(self.driver.find_element(By.CSS_SELECTOR, "[data-undo]").is_enabled())
        # Any other action keeps the adjustment first, as a step of its own.
        self.driver.find_element(By.CSS_SELECTOR, "[data-adjust]").click()
        self.move_sliders(-45, 100, 100)
        adjusted = self.palslots("adjust", self.fixture("escape.bin", original), "--slot", "5", "--hue", "-45")
        self.swatch(7, 3).click()
        self.assertFalse(self.driver.find_element(By.ID, "adjust").is_displayed())
        self.set_hex("#102030")
        self.assertEqual(self.whole_file("escape.bin"), self.color_bytes(adjusted, 7, 3, (0x10, 0x20, 0x30)))
        self.driver.find_element(By.CSS_SELECTOR, "[data-undo]").click()
        self.assertEqual(self.whole_file("escape.bin"), adjusted)
        self.driver.find_element(By.CSS_SELECTOR, "[data-undo]").click()
        self.assertEqual(self.whole_file("escape.bin"), original)

    def test_an_adjustment_keeps_the_history_true_whatever_comes_while_it_is_open(self):
        original = numbered(1024)
        path = self.fixture("held.bin", original)
        self.open_page()
        self.choose(path)
        undo = self.driver.find_element(By.CSS_SELECTOR, "[data-undo]")
        redo = self.driver.find_element(By.CSS_SELECTOR, "[data-redo]")
        # Escape leaves what could be redone as it was.
        self.swatch(3, 2).click()
        self.set_hex("#123456")
        undo.click()
        self.swatch(5, 1).click()
        self.driver.find_element(By.CSS_SELECTOR, "[data-adjust]").click()
        self.move_sliders(40, 100, 100)
        self.focused().send_keys(Keys.ESCAPE)
        self.assertTrue(redo.is_enabled())
        redo.click()
        hexed = self.color_bytes(original, 3, 2, (0x12, 0x34, 0x56))
        self.assertEqual(self.whole_file("held.bin"), hexed)
        # A change the listeners do not see (a finger's swap) keeps the
        # adjustment first, as a step of its own, and Escape then has nothing to take back.
        self.swatch(5, 1).click()
        self.driver.find_element(By.CSS_SELECTOR, "[data-adjust]").click()
        self.move_sliders(90, 100, 100)
        self.driver.execute_script("arguments[0].scrollIntoView({block: 'center'})", self.swatch(2, 4))
        self.driver.execute_script(self.TOUCH_DRAG, self.swatch(2, 4), self.swatch(2, 8))
        self.assertFalse(self.driver.find_element(By.ID, "adjust").is_displayed())
        ActionChains(self.driver).send_keys(Keys.ESCAPE).perform()
        adjusted = self.palslots("adjust", self.fixture("held-hexed.bin", hexed), "--slot", "5", "--hue", "90")
        swapped = bytearray(adjusted)
        swapped[2 * 64 + 16:2 * 64 + 19], swapped[2 * 64 + 32:2 * 64 + 35] = \
            adjusted[2 * 64 + 32:2 * 64 + 35], adjusted[2 * 64 + 16:2 * 64 + 19]
        self.assertEqual(self.whole_file("held.bin"), bytes(swapped))
        undo.click()
        self.assertEqual(self.whole_file("held.bin"), adjusted)
        undo.click()
        self.assertEqual(self.whole_file("held.bin"), hexed)
        # Of a short file, the slots an adjustment past its end filled with zeros are named.
        short = numbered(200)
        self.choose(self.fixture("short.bin", short))
        self.swatch(8, 0).click()
        self.driver.find_element(By.CSS_SELECTOR, "[data-adjust]").click()
        self.move_sliders(40, 100, 100)
        self.driver.find_element(By.CSS_SELECTOR, "[data-adjust-apply]").click()
        self.assertEqual(self.status(), "Adjusted slot 8, colors 0 to 15: hue +40°, chroma 100%, lightness 100%. "
                                        "Slots 4 to 7, past the end of short.bin, now hold zeros.")
        self.assertEqual(self.whole_file("short.bin"),
                         self.palslots("adjust", self.fixture("short-copy.bin", short), "--slot", "8", "--hue", "40"))

    def test_ramp_puts_what_palslots_ramp_writes_between_the_ends_of_a_range(self):
        original = numbered(1024)
        path = self.fixture("ramp.bin", original)
        self.open_page()
        self.choose(path)
        ramp = self.driver.find_element(By.CSS_SELECTOR, "[data-ramp]")
        self.swatch(2, 12).click()
        self.assertFalse(ramp.is_enabled())
        # Two colors are no ramp; three are. The range runs either way from the selected color.
        ActionChains(self.driver).key_down(Keys.SHIFT).send_keys(Keys.ARROW_LEFT).key_up(Keys.SHIFT).perform()
        self.assertFalse(ramp.is_enabled())
        self.assertEqual(self.status(), "Selected slot 2, colors 11 to 12.")
        ActionChains(self.driver).key_down(Keys.SHIFT).click(self.swatch(2, 1)).key_up(Keys.SHIFT).perform()
        self.assertEqual(self.pressed(), ["2:12"])
        self.assertEqual(len(self.slot(2).find_elements(By.CSS_SELECTOR, "[data-in-range]")), 12)
        self.assertIn("Slot 2, colors 1 to 12, from color 12", self.selection_text())
        self.assertTrue(ramp.is_enabled())
        ramp.click()
        expected = self.palslots("ramp", path, "--slot", "2", "--colors", "1-12")
        self.assertEqual(self.shown_titles(2), self.slot_titles(expected, 2))
        self.assertTrue(self.status().startswith("Slot 2, colors 1 to 12 now ramp from #"), self.status())
        self.assertEqual(self.whole_file("ramp.bin"), expected)
        # Again, it is a ramp already.
        ramp.click()
        self.assertEqual(self.status(), "Slot 2, colors 1 to 12 already ramp evenly: nothing changed.")
        self.driver.find_element(By.CSS_SELECTOR, "[data-undo]").click()
        self.assertEqual(self.whole_file("ramp.bin"), original)
        self.assertFalse(self.driver.find_element(By.CSS_SELECTOR, "[data-undo]").is_enabled())
        # A plain click selects one color again.
        self.swatch(2, 4).click()
        self.assertEqual(self.slot(2).find_elements(By.CSS_SELECTOR, "[data-in-range]"), [])
        self.assertFalse(ramp.is_enabled())
        # A shift-click while a typed code waits in the hex field applies it and extends the range.
        field = self.driver.find_element(By.ID, "hex")
        field.clear()
        field.send_keys("#102030")
        ActionChains(self.driver).key_down(Keys.SHIFT).click(self.swatch(2, 9)).key_up(Keys.SHIFT).perform()
        self.assertEqual(len(self.slot(2).find_elements(By.CSS_SELECTOR, "[data-in-range]")), 6)
        self.assertEqual(self.shown_titles(2)[4], "16 32 48")
        self.assertTrue(ramp.is_enabled())

    def test_axe_finds_no_violation_with_copied_colors_and_a_shared_link(self):
        path = self.fixture("axe-copy.bin", numbered(1024))
        link = "file://" + PAGE + "#colors=" + ",".join(f"{i * 16:02x}{255 - i:02x}80" for i in range(16))
        for width in (390, 1280):
            for scheme in ("light", "dark"):
                self.driver.set_window_size(width, 900)
                self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                    "features": [{"name": "prefers-color-scheme", "value": scheme}]})
                self.open_link(link)
                with self.subTest(width=width, scheme=scheme, state="colors from a link"):
                    self.assertTrue(self.driver.find_element(By.ID, "copied").is_displayed())
                    self.assertEqual(self.axe_violations(), [])
                self.choose(path)
                self.stub_clipboard(refuse=True)
                self.slot_action(5, "[data-copy-slot]").click()
                browser.wait_for(lambda: "From slot 5" in self.driver.find_element(By.ID, "copied").text, "the copy")
                self.slot_action(5, "[data-share]").click()
                browser.wait_for(self.driver.find_element(By.ID, "share-field").is_displayed, "the link's field")
                with self.subTest(width=width, scheme=scheme, state="a slot copied, its link shown"):
                    self.assertEqual(self.axe_violations(), [])
                    scroll_width, client_width, cut = self.driver.execute_script(self.WIDEST)
                    self.assertLessEqual(scroll_width, client_width)
                    self.assertEqual(cut, [])
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})
        self.driver.set_window_size(1280, 900)

    def test_an_edit_past_the_end_of_a_short_file_says_which_slots_now_hold_zeros(self):
        original = numbered(64)
        self.open_page()
        self.choose(self.fixture("r64.bin", original))
        shown = {slot: self.shown_titles(slot) for slot in (1, 3)}
        self.swatch(5, 0).click()
        self.set_hex("#102030")
        self.assertEqual(self.status(), "Slot 5, color 0 is now #102030. Slots 1 to 4, past the end of r64.bin, "
                                        "now hold zeros.")
        self.assertEqual(self.shown_titles(3), ["0 0 0"] * 16)
        self.assertTrue(self.is_changed(3))
        extended = self.color_bytes(original, 5, 0, (16, 32, 48))
        self.assertEqual(self.whole_file("r64.bin"), extended)
        # Revert of such a slot shows it as the file showed it.
        self.slot_action(3, "[data-revert]").click()
        self.assertEqual(self.shown_titles(3), shown[3])
        self.assertFalse(self.is_changed(3))
        self.assertTrue(self.is_changed(1))
        colors = [tuple(map(int, title.split())) for title in shown[3]]
        self.assertEqual(self.whole_file("r64.bin")[192:256], b"".join(bytes((b, g, r, 0)) for r, g, b in colors))
        # With slot 5 reverted too, the file is as short as it was, and every slot shows as it did.
        self.slot_action(5, "[data-revert]").click()
        self.assertEqual(self.shown_titles(1), shown[1])
        self.assertEqual(self.whole_file("r64.bin"), original)

    def download_label(self):
        return self.driver.find_element(By.ID, "download-file").text

    def test_a_change_that_leaves_every_byte_as_it_was_is_no_step(self):
        original = numbered(1024)
        self.open_page()
        self.choose(self.fixture("same.bin", original))
        undo = self.driver.find_element(By.CSS_SELECTOR, "[data-undo]")
        self.swatch(3, 5).click()
        start = self.driver.find_element(By.ID, "hex").get_attribute("value")
        # A picker's drag that ends on the color it started from.
        self.driver.execute_script("""
            const picker = document.getElementById('picker');
            for (const value of ['#000000', '#ffffff', arguments[0]]) {
                picker.value = value;
                picker.dispatchEvent(new Event('input', {bubbles: true}));
            }
            picker.dispatchEvent(new Event('change', {bubbles: true}));
        """, start)
        self.assertFalse(undo.is_enabled())
        self.assertFalse(self.is_changed(3))
        self.assertEqual(self.download_label(), "Download same.bin")
        # Undoing every change back to the file as opened leaves nothing to download.
        self.set_hex("#ff0000")
        self.assertEqual(self.whole_file("same.bin"), self.color_bytes(original, 3, 5, (255, 0, 0)))
        undo.click()
        self.assertEqual(self.download_label(), "Download same.bin")
        self.assertFalse(self.asks_before_unload())

    CONTRAST = """
        // The contrast of a swatch's edge against what lies behind it.
        const swatch = arguments[0];
        const rgba = (text) => { const v = text.match(/[\\d.]+/g).map(Number); return [v[0], v[1], v[2], v.length > 3 ? v[3] : 1]; };
        let back = swatch.parentElement;
        while (rgba(getComputedStyle(back).backgroundColor)[3] === 0) back = back.parentElement;
        const under = rgba(getComputedStyle(back).backgroundColor);
        const edge = rgba(getComputedStyle(swatch).borderTopColor);
        const shown = edge.slice(0, 3).map((c, i) => c * edge[3] + under[i] * (1 - edge[3]));
        const luminance = (rgb) => { const [r, g, b] = rgb.map((c) => { c /= 255;
            return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4; }); return 0.2126 * r + 0.7152 * g + 0.0722 * b; };
        const [a, b] = [luminance(shown), luminance(under.slice(0, 3))];
        return (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
    """

    def test_every_swatch_edge_stands_out_from_its_background(self):
        path = self.fixture("edges.bin", numbered(1024))
        for scheme in ("light", "dark"):
            with self.subTest(scheme=scheme):
                self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                    "features": [{"name": "prefers-color-scheme", "value": scheme}]})
                self.open_page()
                self.choose(path)
                self.assertGreaterEqual(self.driver.execute_script(self.CONTRAST, self.swatch(7, 3)), 3.0)
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})

    WIDEST = """
        // The page's width, and every control whose text does not fit it.
        const cut = [...document.querySelectorAll("button, .button, #status")]
            .filter((e) => e.offsetParent !== null && (e.scrollWidth > e.clientWidth + 1
                || e.getBoundingClientRect().right > document.documentElement.clientWidth + 1))
            .map((e) => e.textContent.slice(0, 30));
        return [document.documentElement.scrollWidth, document.documentElement.clientWidth, cut];
    """

    def test_long_names_without_spaces_fit_a_phone_screen(self):
        self.driver.set_window_size(390, 900)
        try:
            self.open_page()
            for length in (55, 200):
                with self.subTest(length=length):
                    self.choose(self.fixture("n" * (length - 4) + ".bin", numbered(1024)))
                    self.swatch(0, 0).click()
                    self.set_hex("#010203")
                    self.assertIn("(not downloaded yet)", self.download_label())
                    self.choose(self.fixture("next.bin", numbered(64)))  # leaves a way back named for it
                    scroll_width, width, cut = self.driver.execute_script(self.WIDEST)
                    self.assertLessEqual(scroll_width, width)
                    self.assertEqual(cut, [])
                    self.driver.find_element(By.CSS_SELECTOR, "[data-back]").click()
                    scroll_width, width, cut = self.driver.execute_script(self.WIDEST)
                    self.assertLessEqual(scroll_width, width)
                    self.assertEqual(cut, [])
        finally:
            self.driver.set_window_size(1280, 900)

    TOUCH = """
        const [element, type, x, y] = arguments;
        element.dispatchEvent(new PointerEvent(type, {pointerType: 'touch', isPrimary: true, pointerId: 7,
            bubbles: true, cancelable: true, clientX: x, clientY: y}));
    """

    def touch(self, element, kind, x, y):
        self.driver.execute_script(self.TOUCH, element, kind, x, y)

    def test_a_finger_dragging_a_swatch_near_an_edge_scrolls_the_page(self):
        original = numbered(1024)
        self.driver.set_window_size(390, 700)
        try:
            self.open_page()
            self.choose(self.fixture("reach.bin", original))
            source = self.swatch(0, 0)
            box = self.driver.execute_script("const b = arguments[0].getBoundingClientRect(); "
                                             "return [b.x + b.width / 2, b.y + b.height / 2, innerHeight];", source)
            x, y, height = box
            self.touch(source, "pointerdown", x, y)
            self.touch(source, "pointermove", x, height - 4)
            target = self.swatch(12, 3)
            browser.wait_for(lambda: self.driver.execute_script(
                "const b = arguments[0].getBoundingClientRect(); return b.top > 100 && b.bottom < innerHeight / 2;",
                target), "slot 12 to scroll into reach", timeout=60)
            self.touch(source, "pointermove", x, height / 2)
            settled = self.driver.execute_async_script("""
                const done = arguments[arguments.length - 1];
                const before = scrollY;
                requestAnimationFrame(() => requestAnimationFrame(() => requestAnimationFrame(() => done(scrollY - before))));
            """)
            self.assertEqual(settled, 0)  # away from the edge, it stops
            to = self.driver.execute_script("const b = arguments[0].getBoundingClientRect(); "
                                            "return [b.x + b.width / 2, b.y + b.height / 2];", target)
            self.touch(source, "pointerup", *to)
            swapped = bytearray(original)
            swapped[0:3], swapped[12 * 64 + 12:12 * 64 + 15] = original[12 * 64 + 12:12 * 64 + 15], original[0:3]
            self.assertEqual(self.pressed(), ["12:3"])
            self.assertEqual(self.whole_file("reach.bin"), bytes(swapped))
        finally:
            self.driver.set_window_size(1280, 900)

    def test_an_edit_redraws_only_the_slot_it_changed(self):
        self.open_page()
        self.choose(self.fixture("redraw.bin", numbered(1024)))
        self.swatch(3, 5).click()
        # The elements of #slots that one picker edit touches, by slot.
        touched = self.driver.execute_script("""
            const observer = new MutationObserver(() => {});
            observer.observe(document.getElementById('slots'),
                {attributes: true, childList: true, characterData: true, subtree: true});
            const picker = document.getElementById('picker');
            picker.value = '#102030';
            picker.dispatchEvent(new Event('input', {bubbles: true}));
            const records = observer.takeRecords();
            observer.disconnect();
            return [...new Set(records.map((r) => (r.target.nodeType === 1 ? r.target : r.target.parentElement)
                .closest('[data-slot]').dataset.slot))];
        """)
        self.assertEqual(touched, ["3"])
        self.assertEqual(self.swatch(3, 5).get_attribute("title"), "16 32 48")

    def test_webkit_agrees_on_clicks_pastes_drops_and_ways_back(self):
        # The same page in another engine: what needs no download (WebKit's
        # driver has none to check), one check a subtest.
        started = browser.start_webkit()
        if started is None:
            self.skipTest(f"no WebKit here: {browser.WEBKIT_DRIVER} or {browser.XVFB} is missing "
                          "(Debian: webkit2gtk-driver, xvfb)")
        self.driver, stop = started
        try:
            self.driver.set_window_size(1280, 1200)
            original = numbered(1024)
            self.open_page()
            self.choose(self.fixture("engine.bin", original))
            with self.subTest(check="a click after a typed code"):
                self.swatch(3, 5).click()
                field = self.driver.find_element(By.ID, "hex")
                field.clear()
                field.send_keys("#123456")
                self.driver.execute_script("arguments[0].scrollIntoView({block: 'center'})", self.swatch(6, 2))
                ActionChains(self.driver).move_to_element(self.swatch(6, 2)).click().perform()
                self.assertEqual(self.pressed(), ["6:2"])
                self.assertEqual(self.swatch(3, 5).get_attribute("title"), "18 52 86")
            with self.subTest(check="codes on one line"):
                self.paste("#ff0000; #00ff00, #0000ff")
                self.assertEqual(self.status(), "Pasted into slot 6: colors 0 to 2 replaced, 3 to 15 kept.")
                self.assertEqual(self.shown_titles(6)[:3], ["255 0 0", "0 255 0", "0 0 255"])
            with self.subTest(check="a drop on a slot"):
                browser.drop(self.driver, '[data-slot="5"]', [("list.hex", b"0a0b0c\n")])
                status = browser.wait_for(lambda: "list.hex" in self.status() and self.status(), "the drop")
                self.assertEqual(status, "Imported list.hex into slot 5: color 0 replaced, 1 to 15 kept.")
            with self.subTest(check="a repeated color's name"):
                self.swatch(5, 1).click()
                self.set_hex("#0a0b0c")
                self.assertTrue(self.swatch(5, 1).get_attribute("aria-label").endswith(", same as color 0"))
            with self.subTest(check="the ways back and the question before closing"):
                self.assertTrue(self.asks_before_unload())
                self.choose(self.fixture("plain.bin", bytes(1024)))
                self.assertEqual(self.ways_back(), ["Back to engine.bin"])
                self.driver.find_element(By.CSS_SELECTOR, "[data-discard]").click()
                self.assertEqual(self.ways_back(), [])
                self.assertFalse(self.asks_before_unload())
        finally:
            del self.driver
            stop()

    # The art panel.

    EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples")
    KNIGHT = os.path.join(EXAMPLES, "knight.png")
    RAMPS = os.path.join(EXAMPLES, "ramps.bin")

    def palslots(self, *args):
        """What palslots writes for `args` (recolor, sheet, adjust or ramp), into a file of its own."""
        out = os.path.join(self.work, "palslots-output")
        palslots = os.path.join(os.path.dirname(PALCONV), "palslots")
        subprocess.run([palslots, *args, "--output", out], check=True, capture_output=True)
        with open(out, "rb") as handle:
            return handle.read()

    def choose_rgb_knight(self):
        """Opens the knight drawn in slot 2's colors as RGBA art, not indexed: its path."""
        from PIL import Image
        rgb = os.path.join(self.files, "knight rgb.png")
        with open(os.path.join(self.files, "knight-2.png"), "wb") as handle:
            handle.write(self.palslots("recolor", self.RAMPS, self.KNIGHT, "--slot", "2"))
        Image.open(os.path.join(self.files, "knight-2.png")).convert("RGBA").save(rgb)
        self.choose_art(rgb)
        return rgb

    def choose_art(self, path):
        self.driver.find_element(By.CSS_SELECTOR, "#art input[type=file][data-art-choose]").send_keys(
            os.path.abspath(path))
        name = os.path.basename(path)
        browser.wait_for(lambda: name in self.art_status(), f"{name} to show as art")

    def art_status(self):
        return self.driver.find_element(By.ID, "art-status").text

    def art_pixels(self):
        """The canvas's pixels as shown, [R, G, B, A] a pixel, and its width."""
        pixels, width = self.driver.execute_script(
            SHOWN_PIXELS + "return [shownPixels(), document.getElementById('art-view').width];")
        self.assertNotIn(None, pixels, "the whole art is not shown")
        return pixels, width

    def download_art(self, name):
        self.driver.find_element(By.CSS_SELECTOR, "[data-art-download]").click()
        return browser.downloaded(self.downloads, name)

    def test_art_downloads_are_what_palslots_recolor_and_sheet_write(self):
        self.open_page()
        with open(self.RAMPS, "rb") as handle:
            ramps = handle.read()
        self.choose(self.fixture("ramps.bin", ramps))
        self.choose_art(self.KNIGHT)
        for slot in (0, 3, 9, 15):
            with self.subTest(art="knight.png", slot=slot):
                Select(self.driver.find_element(By.ID, "art-slot")).select_by_value(str(slot))
                self.assertEqual(self.download_art(f"knight-{slot}.png"),
                                 self.palslots("recolor", self.RAMPS, self.KNIGHT, "--slot", str(slot)))
        self.driver.find_element(By.CSS_SELECTOR, "[data-art-sheet]").click()
        self.assertEqual(self.download_art("knight-slots.png"), self.palslots("sheet", self.RAMPS, self.KNIGHT))
        # After an edit, the downloads follow the colors as they stand.
        self.driver.find_element(By.CSS_SELECTOR, "[data-art-sheet]").click()
        self.swatch(3, 4).click()
        self.set_hex("#12fe34")
        edited = self.fixture("edited.bin", self.whole_file("ramps.bin"))
        self.assertNotEqual(self.download_art("knight-3.png"),
                            self.palslots("recolor", self.RAMPS, self.KNIGHT, "--slot", "3"))
        self.swatch(3, 4).click()
        self.assertEqual(self.download_art("knight-3.png"),
                         self.palslots("recolor", edited, self.KNIGHT, "--slot", "3"))
        self.driver.find_element(By.CSS_SELECTOR, "[data-art-sheet]").click()
        self.assertEqual(self.download_art("knight-slots.png"), self.palslots("sheet", edited, self.KNIGHT))
        self.driver.find_element(By.CSS_SELECTOR, "[data-art-sheet]").click()
        # Art that is not indexed, drawn in slot 2's colors, shown in others.
        rgb = self.choose_rgb_knight()
        self.assertTrue(self.driver.find_element(By.ID, "art-from").is_displayed())
        Select(self.driver.find_element(By.ID, "art-from")).select_by_value("2")
        self.assertIn("drawn in slot 2's colors", self.art_status())
        for slot in (2, 5, 14):
            with self.subTest(art="knight rgb.png", slot=slot):
                Select(self.driver.find_element(By.ID, "art-slot")).select_by_value(str(slot))
                self.assertEqual(self.download_art(f"knight rgb-{slot}.png"),
                                 self.palslots("recolor", self.RAMPS, rgb, "--slot", str(slot), "--from", "2"))
        self.driver.find_element(By.CSS_SELECTOR, "[data-art-sheet]").click()
        # Slot 3 holds the edit.
        self.assertEqual(self.download_art("knight rgb-slots.png"),
                         self.palslots("sheet", edited, rgb, "--from", "2"))

    def check_shown_as(self, expected, left=0, top=0):
        """The canvas shows the PNG `expected` at left, top: each pixel's alpha, and the color of each not clear."""
        from PIL import Image
        image = Image.open(io.BytesIO(expected)).convert("RGBA")
        pixels, width = self.art_pixels()
        for y in range(image.height):
            for x in range(image.width):
                at = ((top + y) * width + left + x) * 4
                want = list(image.getpixel((x, y)))
                got = pixels[at:at + 4]
                self.assertEqual(got[3], want[3], (x, y))
                if want[3]:
                    self.assertEqual(got[:3], want[:3], (x, y))

    def test_seen_as_shows_the_art_the_sheet_and_swatches_as_the_viewer_sees_them(self):
        from PIL import Image
        self.open_page()
        self.choose(self.RAMPS)
        self.choose_art(self.KNIGHT)
        vision = Select(self.driver.find_element(By.ID, "art-vision"))
        self.assertEqual([o.text for o in vision.options], ["normal", "protan", "deutan", "tritan", "value"])
        seen_download = self.driver.find_element(By.CSS_SELECTOR, "[data-art-download-vision]")
        self.assertFalse(seen_download.is_displayed())
        real = self.swatch(6, 3).value_of_css_property("background-color")
        for view in ("protan", "deutan", "tritan", "value"):
            with self.subTest(view=view):
                vision.select_by_visible_text(view)
                Select(self.driver.find_element(By.ID, "art-slot")).select_by_value("6")
                seen = self.palslots("recolor", self.RAMPS, self.KNIGHT, "--slot", "6", "--vision", view)
                self.check_shown_as(seen)
                # The swatches in the colors seen: the seen art's palette, indexed as the slot.
                plte = Image.open(io.BytesIO(seen)).getpalette()
                for slot, index in ((6, 0), (6, 3), (6, 15)):
                    self.assertEqual(self.swatch(slot, index).value_of_css_property("background-color"),
                                     "rgba({}, {}, {}, 1)".format(*plte[index * 3:index * 3 + 3]))
                self.assertEqual(self.swatch(6, 3).get_attribute("title"), " ".join(map(str, self.slot_rgb(6, 3))))
                self.assertEqual(seen_download.text, "Download as seen")
                self.assertEqual(self.download_seen("knight-6.png"), seen)
                # The art's own download, the hex field and the file stay the real colors.
                self.assertEqual(self.download_art("knight-6.png"),
                                 self.palslots("recolor", self.RAMPS, self.KNIGHT, "--slot", "6"))
                self.swatch(6, 3).click()
                self.assertEqual(self.driver.find_element(By.ID, "hex").get_attribute("value"),
                                 "#{:02x}{:02x}{:02x}".format(*self.slot_rgb(6, 3)))
        with self.subTest(view="tritan", sheet=True):
            vision.select_by_visible_text("tritan")
            self.driver.find_element(By.CSS_SELECTOR, "[data-art-sheet]").click()
            self.check_shown_as(self.palslots("recolor", self.RAMPS, self.KNIGHT, "--slot", "9", "--vision", "tritan"),
                                (9 % 4) * 17, (9 // 4) * 17)
            self.assertEqual(self.download_seen("knight-slots.png"),
                             self.palslots("sheet", self.RAMPS, self.KNIGHT, "--vision", "tritan"))
            self.driver.find_element(By.CSS_SELECTOR, "[data-art-sheet]").click()
        with self.subTest(art="knight rgb.png", view="deutan"):
            vision.select_by_visible_text("deutan")
            rgb = self.choose_rgb_knight()
            Select(self.driver.find_element(By.ID, "art-from")).select_by_value("2")
            Select(self.driver.find_element(By.ID, "art-slot")).select_by_value("5")
            seen = self.palslots("recolor", self.RAMPS, rgb, "--slot", "5", "--from", "2", "--vision", "deutan")
            self.check_shown_as(seen)
            self.assertEqual(self.download_seen("knight rgb-5.png"), seen)
        with self.subTest(art="pixels in none of the slot's colors", view="deutan"):
            # They keep their own colors, and show them as the viewer sees them, in the slot and in the sheet.
            odd = Image.open(rgb).convert("RGBA")
            for x, color in ((4, (255, 0, 0, 255)), (5, (0, 200, 40, 255)), (6, (250, 120, 0, 255))):
                odd.putpixel((x, 8), color)
            odd_path = os.path.join(self.files, "knight odd.png")
            odd.save(odd_path)
            self.choose_art(odd_path)
            Select(self.driver.find_element(By.ID, "art-from")).select_by_value("2")
            Select(self.driver.find_element(By.ID, "art-slot")).select_by_value("5")
            self.check_shown_as(self.palslots("recolor", self.RAMPS, odd_path, "--slot", "5", "--from", "2",
                                              "--vision", "deutan"))
            self.driver.find_element(By.CSS_SELECTOR, "[data-art-sheet]").click()
            self.check_shown_as(self.palslots("recolor", self.RAMPS, odd_path, "--slot", "5", "--from", "2",
                                              "--vision", "deutan"), (5 % 4) * 17, (5 // 4) * 17)
            self.driver.find_element(By.CSS_SELECTOR, "[data-art-sheet]").click()
        with self.subTest(view="normal"):
            vision.select_by_visible_text("normal")
            self.assertFalse(seen_download.is_displayed())
            self.assertEqual(self.swatch(6, 3).value_of_css_property("background-color"), real)
            self.check_shown_as(self.palslots("recolor", self.RAMPS, odd_path, "--slot", "5", "--from", "2"))

    def slot_rgb(self, slot, index):
        """Color `index` of slot `slot` of examples/ramps.bin as palslots shows it: [red, green, blue]."""
        with open(self.RAMPS, "rb") as handle:
            at = (slot * 16 + index) * 4
            blue, green, red = handle.read()[at:at + 3]
        return [red, green, blue]

    def download_seen(self, name):
        self.driver.find_element(By.CSS_SELECTOR, "[data-art-download-vision]").click()
        return browser.downloaded(self.downloads, name)

    def palslots_findings(self, path, slot, *args):
        """palslots check's findings in slot `slot` of `path`, as the check panel shows them."""
        palslots = os.path.join(os.path.dirname(PALCONV), "palslots")
        found = json.loads(subprocess.run([palslots, "check", path, "--slot", str(slot), "--json", *args],
                                          capture_output=True, check=True, text=True).stdout)["findings"]
        says = {"near-duplicate": "near-duplicates", "ramp": "a step against the ramp", "unused": "unused by the art"}
        shown = []
        for finding in found:
            colors = finding["colors"]
            which = f"Color {colors[0]}" if len(colors) == 1 else f"Colors {colors[0]} and {colors[1]}"
            what = says.get(finding["kind"]) or f"alike to a {finding['vision']} viewer"
            far = "" if finding["distance"] is None else f" ({finding['distance']:.4f})"
            shown.append(f"{which}: {what}{far}")
        return shown or ["No findings."]

    def check_findings(self):
        return [item.text for item in self.driver.find_elements(By.CSS_SELECTOR, "#check-findings li")]

    def test_the_check_panel_shows_what_palslots_check_finds_live_and_selects_its_colors(self):
        self.open_page()
        with open(self.RAMPS, "rb") as handle:
            ramps = bytearray(handle.read())
        # Slot 2's color 7 a hair from color 6: a near-duplicate.
        ramps[(2 * 16 + 7) * 4:(2 * 16 + 7) * 4 + 3] = bytes(
            min(255, c + 1) for c in ramps[(2 * 16 + 6) * 4:(2 * 16 + 6) * 4 + 3])
        path = self.fixture("checked.bin", bytes(ramps))
        self.choose(path)
        self.swatch(2, 0).click()
        check = self.driver.find_element(By.ID, "check")
        check.find_element(By.TAG_NAME, "summary").click()
        for slot in (2, 11, 0):
            with self.subTest(slot=slot):
                self.swatch(slot, 1).click()
                self.assertEqual(self.check_findings(), self.palslots_findings(path, slot))
        with self.subTest(check="with the art"):
            # The art's unused colors show as it opens, for the slot already selected: the knight drawn
            # in slot 2's colors leaves slot 0's unused, the indexed knight none.
            rgb = self.choose_rgb_knight()
            found = self.palslots_findings(path, 0, "--art", rgb)
            self.assertIn("Color 3: unused by the art", "\n".join(found))
            self.assertEqual(self.check_findings(), found)
            self.choose_art(self.KNIGHT)
            self.assertEqual(self.check_findings(), self.palslots_findings(path, 0, "--art", self.KNIGHT))
            self.swatch(11, 1).click()
            self.assertEqual(self.check_findings(), self.palslots_findings(path, 11, "--art", self.KNIGHT))
        with self.subTest(check="live with an edit"):
            self.swatch(4, 3).click()
            self.set_hex("#{:02x}{:02x}{:02x}".format(*map(int, self.swatch(4, 9).get_attribute("title").split())))
            self.assertIn("Colors 3 and 9: near-duplicates (0.0000)", self.check_findings())
            edited = self.fixture("edited.bin", self.whole_file("checked.bin"))
            self.assertEqual(self.check_findings(), self.palslots_findings(edited, 4, "--art", self.KNIGHT))
        with self.subTest(check="a finding selects its colors"):
            self.driver.find_element(By.CSS_SELECTOR, '#check-findings [data-check-colors="3 9"]').click()
            self.assertEqual(self.selection_text().splitlines()[0], "Slot 4, colors 3 to 9, from color 3")
        with self.subTest(check="the chart"):
            dots = self.driver.find_elements(By.CSS_SELECTOR, "#slot-curves circle.lightness")
            self.assertEqual(len(dots), 16)
            for index in (0, 5, 15):
                rgb = [int(c) for c in self.swatch(4, index).get_attribute("title").split()]
                linear = [c / 255 / 12.92 if c <= 10 else ((c / 255 + 0.055) / 1.055) ** 2.4 for c in rgb]
                r, g, b = linear
                lms = [(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b) ** (1 / 3),
                       (0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b) ** (1 / 3),
                       (0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b) ** (1 / 3)]
                lightness = 0.2104542553 * lms[0] + 0.7936177850 * lms[1] - 0.0040720468 * lms[2]
                self.assertAlmostEqual(float(dots[index].get_attribute("cy")), 46 - lightness * 42, places=2)
            self.driver.find_elements(By.CSS_SELECTOR, "#slot-curves circle.hue")[12].click()
            self.assertEqual(self.pressed(), ["4:12"])

    def click_art_pixel(self, x, y):
        """Clicks the middle of pixel x, y of the canvas as drawn, scaled."""
        self.driver.execute_script("""
            const [x, y] = arguments;
            const canvas = document.getElementById("art-view");
            canvas.scrollIntoView({block: "nearest"});
            const box = canvas.getBoundingClientRect();
            const scale = box.width / canvas.width;
            canvas.dispatchEvent(new MouseEvent("click", {bubbles: true,
                clientX: box.left + (x + 0.5) * scale, clientY: box.top + (y + 0.5) * scale}));
        """, x, y)

    def test_a_click_on_a_pixel_of_the_art_selects_the_swatch_of_its_color(self):
        from PIL import Image
        knight = Image.open(self.KNIGHT)
        self.open_page()
        self.choose(self.RAMPS)
        self.choose_art(self.KNIGHT)
        scale = self.driver.execute_script(
            "const c = document.getElementById('art-view'); return c.clientWidth / c.width")
        self.assertEqual(scale, int(scale))
        self.assertGreaterEqual(scale, 1)
        Select(self.driver.find_element(By.ID, "art-slot")).select_by_value("6")
        # (x, y) of pixels of several indices, one of each.
        seen = {}
        for y in range(16):
            for x in range(16):
                seen.setdefault(knight.getpixel((x, y)), (x, y))
        for index in sorted(seen)[:6] + sorted(seen)[-3:]:
            x, y = seen[index]
            with self.subTest(view="slot 6", x=x, y=y, index=index):
                self.click_art_pixel(x, y)
                self.assertEqual(self.pressed(), [f"6:{index}"])
                self.assertIn(f"Slot 6, color {index}", self.selection_text())
        # Selecting a swatch of another slot shows the art in that slot.
        self.swatch(11, 2).click()
        self.assertEqual(Select(self.driver.find_element(By.ID, "art-slot")).first_selected_option.text, "11")
        self.assertIn("in slot 11", self.driver.find_element(By.ID, "art-view").get_attribute("aria-label"))
        # In the sheet, a pixel of tile n selects its color in slot n.
        self.driver.find_element(By.CSS_SELECTOR, "[data-art-sheet]").click()
        x, y = seen[7]
        for slot in (0, 5, 15):
            with self.subTest(view="sheet", slot=slot):
                self.click_art_pixel((slot % 4) * 17 + x, (slot // 4) * 17 + y)
                self.assertEqual(self.pressed(), [f"{slot}:7"])

    # The art's zoom, backdrop, sheet labels and keyboard cursor.

    ZOOM = """
        // The canvas's CSS size over its size in pixels, across and down; its rendering; the zoom it says.
        const canvas = document.getElementById("art-view");
        const box = canvas.getBoundingClientRect();
        return [box.width / canvas.width, box.height / canvas.height, getComputedStyle(canvas).imageRendering,
                document.getElementById("art-zoom-factor").textContent];
    """

    def art_zoom(self):
        """The whole factor the art shows at, once it is checked to be whole, the same both ways, and sharp."""
        across, down, rendering, said = self.driver.execute_script(self.ZOOM)
        self.assertEqual((across, rendering, said), (down, "pixelated", f"{int(across)}×"))
        self.assertEqual(across, int(across))
        return int(across)

    def art_region(self):
        return self.driver.execute_script("""
            const f = document.getElementById("art-frame");
            return {width: f.clientWidth, height: f.clientHeight, left: f.scrollLeft, top: f.scrollTop,
                    right: f.scrollWidth - f.clientWidth, bottom: f.scrollHeight - f.clientHeight, page: scrollY};
        """)

    def wheel_on_art(self, delta_y, ctrl):
        """A turn of the wheel on the art: whether the page took it (and the browser did nothing)."""
        return self.driver.execute_script("""
            const [deltaY, ctrlKey] = arguments;
            const canvas = document.getElementById("art-view");
            const box = canvas.getBoundingClientRect();
            return !canvas.dispatchEvent(new WheelEvent("wheel", {deltaY, ctrlKey, bubbles: true, cancelable: true,
                clientX: box.left + 2, clientY: box.top + 2}));
        """, delta_y, ctrl)

    def pinch_art(self, start, end):
        """Two fingers put on the art `start` CSS pixels apart, spread to `end` apart, and lifted."""
        self.driver.execute_script("""
            const [start, end] = arguments;
            const canvas = document.getElementById("art-view");
            const box = canvas.getBoundingClientRect();
            const fire = (type, pointerId, apart) => canvas.dispatchEvent(new PointerEvent(type, {bubbles: true,
                pointerId, pointerType: "touch", isPrimary: pointerId === 11, clientY: box.top + 5,
                clientX: box.left + 5 + (pointerId === 11 ? 0 : apart)}));
            fire("pointerdown", 11, 0);
            fire("pointerdown", 12, start);
            fire("pointermove", 12, (start + end) / 2);
            fire("pointermove", 12, end);
            fire("pointerup", 12, end);
            fire("pointerup", 11, 0);
        """, start, end)

    def test_the_art_zooms_by_whole_factors_from_1_to_32_by_buttons_keys_wheel_and_pinch(self):
        from PIL import Image
        path = os.path.join(self.files, "wide.png")
        art = Image.new("P", (40, 30), 3)
        art.putpalette(list(range(48)))
        art.save(path)
        self.open_page()
        self.choose_art(path)
        self.assertIn("wide.png: 40 × 30 pixels", self.art_status())
        # At first: the largest whole factor that fits the region.
        fit = self.art_zoom()
        region = self.art_region()
        self.assertLessEqual((fit * 40, fit * 30), (region["width"], region["height"]))
        self.assertTrue((fit + 1) * 40 > region["width"] or (fit + 1) * 30 > region["height"])
        zoom_in = self.driver.find_element(By.CSS_SELECTOR, "[data-zoom-in]")
        zoom_out = self.driver.find_element(By.CSS_SELECTOR, "[data-zoom-out]")
        fit_button = self.driver.find_element(By.CSS_SELECTOR, "[data-zoom-fit]")
        self.assertEqual(fit_button.get_attribute("aria-pressed"), "true")
        factors = [fit]
        while zoom_in.is_enabled() and len(factors) < 40:
            zoom_in.click()
            factors.append(self.art_zoom())
        self.assertEqual(factors[-1], 32)
        self.assertEqual(factors, sorted(set(factors)))
        self.assertEqual(fit_button.get_attribute("aria-pressed"), "false")
        zoom_out.click()
        self.assertLess(self.art_zoom(), 32)
        fit_button.click()
        self.assertEqual(self.art_zoom(), fit)
        # +, - and 0 on the art.
        canvas = self.driver.find_element(By.ID, "art-view")
        canvas.send_keys("+")
        self.assertGreater(self.art_zoom(), fit)
        canvas.send_keys("--")
        self.assertLess(self.art_zoom(), fit)
        canvas.send_keys("-" * 12)
        self.assertEqual(self.art_zoom(), 1)
        self.assertFalse(zoom_out.is_enabled())
        canvas.send_keys("0")
        self.assertEqual(self.art_zoom(), fit)
        # Ctrl with the wheel zooms about the pointer, in place of the browser's zoom; the wheel alone does not.
        self.assertTrue(self.wheel_on_art(-100, True))
        zoomed = self.art_zoom()
        self.assertGreater(zoomed, fit)
        self.assertTrue(self.wheel_on_art(100, True))
        self.assertLess(self.art_zoom(), zoomed)
        self.assertFalse(self.wheel_on_art(-100, False))
        canvas.send_keys("0")
        # Two fingers spread twice as far apart: twice the factor.
        self.pinch_art(60, 120)
        self.assertEqual(self.art_zoom(), min(32, 2 * fit))
        self.pinch_art(200, 10)
        self.assertEqual(self.art_zoom(), 1)

    def accessibility_node(self, selector):
        """Chromium's accessibility node for the element at `selector`."""
        root = self.driver.execute_cdp_cmd("DOM.getDocument", {})["root"]["nodeId"]
        node = self.driver.execute_cdp_cmd("DOM.querySelector", {"nodeId": root, "selector": selector})["nodeId"]
        return self.driver.execute_cdp_cmd("Accessibility.getPartialAXTree",
                                           {"nodeId": node, "fetchRelatives": False})["nodes"][0]

    def test_the_zoom_shows_only_with_art_open_and_its_factor_is_said(self):
        zoom = ["[data-zoom-out]", "#art-zoom", "[data-zoom-in]", "[data-zoom-fit]", "#art-backdrop"]
        self.open_page()
        self.choose(self.RAMPS)
        # No art: nothing to zoom, nor any backdrop, neither seen nor offered to assistive technology.
        for selector in zoom:
            with self.subTest(before_art=selector):
                self.assertFalse(self.driver.find_element(By.CSS_SELECTOR, selector).is_displayed())
                self.assertTrue(self.accessibility_node(selector)["ignored"])
        self.choose_art(self.KNIGHT)
        for selector in zoom:
            with self.subTest(with_art=selector):
                self.assertTrue(self.driver.find_element(By.CSS_SELECTOR, selector).is_displayed())
                self.assertFalse(self.accessibility_node(selector)["ignored"])
        # The factor shows, and is a polite live region that says what it is.
        factor = self.art_zoom()
        shown = self.driver.find_element(By.ID, "art-zoom-factor")
        self.assertEqual(shown.text, f"{factor}×")
        node = self.accessibility_node("#art-zoom")
        self.assertEqual(node["role"]["value"], "status")
        live = {p["name"]: p["value"]["value"] for p in node.get("properties", [])}.get("live")
        self.assertEqual(live, "polite")
        self.assertEqual(self.driver.execute_script(
            "return document.getElementById('art-zoom').textContent"), f"Zoom {factor}×")
        self.driver.find_element(By.CSS_SELECTOR, "[data-zoom-out]").click()
        self.assertLess(self.art_zoom(), factor)
        self.assertEqual(shown.text, f"{self.art_zoom()}×")

    def test_zoomed_art_scrolls_inside_its_region_by_drag_or_wheel_and_the_page_does_not(self):
        from selenium.webdriver.common.actions.wheel_input import ScrollOrigin
        self.open_page()
        self.choose(self.RAMPS)
        self.choose_art(self.KNIGHT)
        # While the art fits, a press that wanders a little is still a click on its pixel.
        canvas = self.driver.find_element(By.ID, "art-view")
        self.driver.execute_script("arguments[0].scrollIntoView({block: 'center'})", canvas)  # offsets from its middle
        fit = self.art_zoom()
        ActionChains(self.driver).move_to_element_with_offset(canvas, round((3.3 - 8) * fit), round((7.5 - 8) * fit)) \
            .click_and_hold().move_by_offset(fit // 2, 0).release().perform()
        self.assertEqual(self.pressed(), ["0:2"])
        canvas.send_keys("+" * 12)
        self.assertEqual(self.art_zoom(), 32)
        frame = self.driver.find_element(By.ID, "art-frame")
        self.driver.execute_script("arguments[0].scrollIntoView({block: 'nearest'}); arguments[0].scrollTo(0, 0)",
                                   frame)
        start = self.art_region()
        # (The knight at 32x is 512 px a side: room to drag in any region the workspace gives the art.)
        self.assertGreater(start["right"], 40)
        self.assertGreater(start["bottom"], 30)
        ActionChains(self.driver).move_to_element(frame).click_and_hold().move_by_offset(-20, -15) \
            .move_by_offset(-20, -15).release().perform()
        moved = self.art_region()
        self.assertEqual((moved["left"], moved["top"], moved["page"]), (start["left"] + 40, start["top"] + 30,
                                                                         start["page"]))
        self.assertEqual(self.pressed(), ["0:2"])  # the drag's end is no click on a pixel
        # The wheel scrolls the region to its end, and no further: the page stays where it was.
        ActionChains(self.driver).scroll_from_origin(ScrollOrigin.from_element(frame), 0, 3000).perform()
        browser.wait_for(lambda: self.art_region()["top"] == start["bottom"], "the region's end")
        self.assertEqual(self.art_region()["page"], start["page"])
        scroll_width, client_width, _ = self.driver.execute_script(self.WIDEST)
        self.assertLessEqual(scroll_width, client_width)

    def test_the_backdrop_behind_transparent_pixels_is_chosen_and_kept_from_file_to_file(self):
        import io
        from PIL import Image
        self.open_page()
        self.choose_art(self.KNIGHT)
        backdrop = Select(self.driver.find_element(By.ID, "art-backdrop"))

        def behind():
            """The colors on screen within the knight's transparent pixel 0, 0."""
            canvas = self.driver.find_element(By.ID, "art-view")
            self.driver.execute_script("arguments[0].scrollIntoView({block: 'nearest'})", canvas)
            shot = Image.open(io.BytesIO(canvas.screenshot_as_png)).convert("RGB")
            side = self.art_zoom()
            return {shot.getpixel((x, y)) for x in range(1, side - 1) for y in range(1, side - 1)}

        self.assertEqual(backdrop.first_selected_option.get_attribute("value"), "checker")
        checker = behind()
        self.assertEqual(len(checker), 2, checker)  # two grays, in squares
        backdrop.select_by_value("light")
        self.assertTrue(all(min(color) > 220 for color in behind()))
        backdrop.select_by_value("dark")
        dark = behind()
        self.assertTrue(all(max(color) < 40 for color in dark), dark)
        # Another palette file, and other art: the dark backdrop stays.
        self.choose(self.RAMPS)
        self.choose_art(self.fixture("other.png", self.palslots("recolor", self.RAMPS, self.KNIGHT, "--slot", "4")))
        self.assertEqual(backdrop.first_selected_option.get_attribute("value"), "dark")
        self.assertEqual(behind(), dark)
        backdrop.select_by_value("checker")
        self.assertEqual(behind(), checker)

    TILES = """
        // Each tile's label: its text, and whether it lies within the tile; the tiles marked.
        const canvas = document.getElementById("art-view");
        const box = canvas.getBoundingClientRect();
        const scale = box.width / canvas.width;
        const labels = [...document.querySelectorAll("#art-tiles [data-slot] span")].map((label) => {
            const slot = Number(label.parentElement.dataset.slot);
            const left = box.left + (slot % 4) * 17 * scale;
            const top = box.top + Math.floor(slot / 4) * 17 * scale;
            const r = label.getBoundingClientRect();
            return [label.textContent, r.width > 0 && r.left >= left - 0.5 && r.top >= top - 0.5
                && r.right <= left + 16 * scale + 0.5 && r.bottom <= top + 16 * scale + 0.5];
        });
        const marked = [...document.querySelectorAll("#art-tiles [data-selected]")]
            .filter((tile) => getComputedStyle(tile).outlineStyle !== "none").map((tile) => tile.dataset.slot);
        return [labels, marked];
    """

    def test_the_sheets_tiles_carry_their_slots_numbers_zoom_and_mark_the_selected_slot(self):
        self.open_page()
        self.choose(self.RAMPS)
        self.choose_art(self.KNIGHT)
        self.driver.find_element(By.CSS_SELECTOR, "[data-art-sheet]").click()
        fit = self.art_zoom()
        numbered_tiles = [[str(slot), True] for slot in range(16)]
        self.assertEqual(self.driver.execute_script(self.TILES), [numbered_tiles, ["0"]])
        self.driver.find_element(By.CSS_SELECTOR, "[data-zoom-in]").click()
        self.assertGreater(self.art_zoom(), fit)
        self.assertEqual(self.driver.execute_script(self.TILES)[0], numbered_tiles)
        # A click on tile 9's pixel selects its color in slot 9, and marks tile 9; so does a swatch of slot 5.
        self.click_art_pixel(1 * 17 + 7, 2 * 17 + 7)
        self.assertEqual(self.pressed(), ["9:12"])
        self.assertEqual(self.driver.execute_script(self.TILES)[1], ["9"])
        self.swatch(5, 2).click()
        self.assertEqual(self.driver.execute_script(self.TILES)[1], ["5"])

    CURSOR = """
        // The cursor's place in the canvas's pixels, when it shows; what it says.
        const canvas = document.getElementById("art-view");
        const box = canvas.getBoundingClientRect();
        const scale = box.width / canvas.width;
        const cursor = document.getElementById("art-cursor").getBoundingClientRect();
        const place = cursor.width > 0 && cursor.width === scale && cursor.height === scale
            ? [(cursor.left - box.left) / scale, (cursor.top - box.top) / scale] : null;
        return [place, document.getElementById("art-pixel").textContent, scrollY];
    """

    def test_the_keyboard_moves_a_cursor_over_the_art_that_says_its_pixel_and_selects_its_swatch(self):
        from PIL import Image
        knight = Image.open(self.KNIGHT)
        self.open_page()
        self.choose(self.RAMPS)
        self.choose_art(self.KNIGHT)
        Select(self.driver.find_element(By.ID, "art-slot")).select_by_value("6")
        canvas = self.driver.find_element(By.ID, "art-view")
        self.assertEqual(canvas.get_attribute("tabindex"), "0")
        canvas.send_keys(Keys.RIGHT)  # the driver scrolls the art into view first
        page = self.driver.execute_script("return scrollY")
        canvas.send_keys(Keys.RIGHT * 2 + Keys.DOWN * 7)
        index = knight.getpixel((3, 7))
        self.assertEqual(self.driver.execute_script(self.CURSOR), [[3, 7], f"x 3, y 7: slot 6, color {index}", page])
        self.assertEqual(self.driver.find_element(By.ID, "art-pixel").get_attribute("role"), "status")
        canvas.send_keys(Keys.ENTER)
        self.assertEqual(self.pressed(), [f"6:{index}"])
        # The cursor stops at the art's edge; Space selects too.
        canvas.send_keys(Keys.LEFT * 5 + Keys.SPACE)
        self.assertEqual(self.driver.execute_script(self.CURSOR)[:2], [[0, 7], "x 0, y 7: slot 6, color 0"])
        self.assertEqual(self.pressed(), ["6:0"])
        # In the sheet, the cursor goes from tile to tile over the gaps between them.
        self.driver.find_element(By.CSS_SELECTOR, "[data-art-sheet]").click()
        canvas.send_keys(Keys.RIGHT * 23 + Keys.ENTER)
        self.assertEqual(self.driver.execute_script(self.CURSOR)[:2],
                         [[24, 7], f"x 7, y 7: slot 1, color {knight.getpixel((7, 7))}"])
        self.assertEqual(self.pressed(), [f"1:{knight.getpixel((7, 7))}"])

    def test_an_edit_redraws_the_arts_pixels_of_that_index_in_the_same_frame(self):
        self.on_both_paths(self.check_an_edit_redraws_the_arts_pixels_of_that_index_in_the_same_frame)

    def check_an_edit_redraws_the_arts_pixels_of_that_index_in_the_same_frame(self):
        from PIL import Image
        knight = list(Image.open(self.KNIGHT).getdata())
        self.open_page()
        self.choose(self.RAMPS)
        self.choose_art(self.KNIGHT)
        self.swatch(4, 9).click()
        before, width = self.art_pixels()
        self.assertEqual(width, 16)
        # The change and the reading of the canvas in one task: no frame between them.
        after = self.driver.execute_script(SHOWN_PIXELS + """
            const hex = document.getElementById("hex");
            hex.value = "#0a0b0c";
            hex.dispatchEvent(new Event("change", {bubbles: true}));
            return shownPixels();
        """)
        self.assertLess(after.count(None), len(after) // 2)  # the edit may leave the art's region smaller
        for i, index in enumerate(knight):
            with self.subTest(pixel=i, index=index):
                if after[i * 4] is None:
                    continue
                if index == 9:
                    self.assertEqual(after[i * 4:i * 4 + 3], [10, 11, 12])
                else:
                    self.assertEqual(after[i * 4:i * 4 + 4], before[i * 4:i * 4 + 4])
        self.assertIn(9, knight)
        # Undo and redo redraw it as well, in the same task.
        undone = self.driver.execute_script(SHOWN_PIXELS + """
            document.querySelector("[data-undo]").click();
            return shownPixels();
        """)
        self.assertEqual(undone, before)
        # Finding the selected color: its pixels blink.
        self.driver.find_element(By.CSS_SELECTOR, "[data-art-find]").click()
        self.assertEqual(self.driver.find_element(By.CSS_SELECTOR, "[data-art-find]").get_attribute("aria-pressed"),
                         "true")
        states = set()

        def blinked():
            pixels = self.art_pixels()[0]
            states.add(tuple(pixels[knight.index(9) * 4:knight.index(9) * 4 + 3]))
            return len(states) == 2
        browser.wait_for(blinked, "the found color to blink")
        self.driver.find_element(By.CSS_SELECTOR, "[data-art-find]").click()
        self.assertEqual(self.art_pixels()[0], before)

    MARK_AND_EDIT = SHOWN_PIXELS + """
        // Marks pixels magenta on the canvas, then edits the selected color,
        // and reads the art as shown: all in one task.
        const [marks, code] = arguments;
        const context = document.getElementById("art-view").getContext("2d");
        context.fillStyle = "#ff00ff";
        for (const [x, y] of marks) context.fillRect(x, y, 1, 1);
        const hex = document.getElementById("hex");
        hex.value = code;
        hex.dispatchEvent(new Event("change", {bubbles: true}));
        return shownPixels();
    """

    def marks_kept(self, marks):
        """The marks that outlive an edit: all of them on the canvas drawn
        whole, none when the part in view is drawn anew at every edit."""
        return marks if self.whole_canvas else []

    @staticmethod
    def art_differences(pixels, width, expected):
        """The (x, y) whose pixel in `pixels` is not `expected`'s: its alpha,
        and its color where opaque (a canvas keeps no color under alpha 0);
        most pixels must show (an edit may leave the art's region smaller)."""
        if pixels.count(None) >= len(pixels) // 2:
            return ["most pixels not shown"]
        return [(i % width, i // width) for i, want in enumerate(expected) if pixels[i * 4] is not None and (
            pixels[i * 4 + 3] != want[3] or (want[3] == 255 and tuple(pixels[i * 4:i * 4 + 3]) != want[:3]))]

    @staticmethod
    def marks_off(kinds, edited):
        """One pixel (x, y) of each other kind of 16 x 16 art of pixel kinds
        `kinds`, outside the rectangle of the pixels of kind `edited`."""
        spots = [(i % 16, i // 16) for i, kind in enumerate(kinds) if kind == edited]
        box = [min(x for x, _ in spots), max(x for x, _ in spots), min(y for _, y in spots), max(y for _, y in spots)]
        firsts = {}
        for i, kind in enumerate(kinds):
            x, y = i % 16, i // 16
            if kind != edited and not (box[0] <= x <= box[1] and box[2] <= y <= box[3]):
                firsts.setdefault(kind, (x, y))
        return sorted(firsts.values())

    def test_an_edit_repaints_only_its_colors_pixels_and_in_the_sheet_only_its_slots_tile(self):
        self.on_both_paths(self.check_an_edit_repaints_only_its_colors_pixels_and_in_the_sheet_only_its_slots_tile)

    def check_an_edit_repaints_only_its_colors_pixels_and_in_the_sheet_only_its_slots_tile(self):
        from PIL import Image
        knight = list(Image.open(self.KNIGHT).getdata())
        magenta = (255, 0, 255, 255)
        self.open_page()
        with open(self.RAMPS, "rb") as handle:
            ramps = handle.read()
        self.choose(self.fixture("ramps.bin", ramps))
        self.choose_art(self.KNIGHT)
        self.swatch(4, 9).click()
        # One slot: the pixels of color 9 alone change with its edit, and a
        # mark on a pixel of every other index, away from them, outlives it.
        before, width = self.art_pixels()
        marks = self.marks_off(knight, 9)
        self.assertGreater(len(marks), 5)
        marks = self.marks_kept(marks)
        after = self.driver.execute_script(self.MARK_AND_EDIT, marks, "#0a0b0c")
        expected = [magenta if (i % 16, i // 16) in marks else (10, 11, 12, before[i * 4 + 3]) if index == 9
                    else tuple(before[i * 4:i * 4 + 4]) for i, index in enumerate(knight)]
        self.assertEqual(self.art_differences(after, width, expected), [])
        # The sheet: a mark in every tile, on color 9 in all but slot 4's,
        # outlives the edit of slot 4's color 9.
        self.driver.find_element(By.CSS_SELECTOR, "[data-art-sheet]").click()
        before, width = self.art_pixels()
        self.assertEqual(width, 4 * 16 + 3)
        nine = knight.index(9)
        other = knight.index(next(index for index in knight if index != 9))

        def at(slot, i):
            return ((slot % 4) * 17 + i % 16, (slot // 4) * 17 + i // 16)
        marks = self.marks_kept([at(slot, other if slot == 4 else nine) for slot in range(16)])
        after = self.driver.execute_script(self.MARK_AND_EDIT, marks, "#0d0e0f")
        expected = [tuple(before[i:i + 4]) for i in range(0, len(before), 4)]
        for i, index in enumerate(knight):
            x, y = at(4, i)
            if index == 9:
                expected[y * width + x] = (13, 14, 15, 255)
        for x, y in marks:
            expected[y * width + x] = magenta
        self.assertEqual(self.art_differences(after, width, expected), [])
        # Drawn whole again (the sheet left and shown anew), it is what
        # palslots sheet writes for the colors as they stand.
        self.driver.find_element(By.CSS_SELECTOR, "[data-art-sheet]").click()
        self.driver.find_element(By.CSS_SELECTOR, "[data-art-sheet]").click()
        edited = self.fixture("edited.bin", self.whole_file("ramps.bin"))
        sheet = os.path.join(self.files, "sheet.png")
        with open(sheet, "wb") as handle:
            handle.write(self.palslots("sheet", edited, self.KNIGHT))
        pixels, width = self.art_pixels()
        self.assertEqual(self.art_differences(pixels, width, list(Image.open(sheet).convert("RGBA").getdata())), [])
        # Art that is not indexed, drawn in slot 2's colors: an edit of the
        # slot shown repaints the pixels of that color alone; one of slot 2
        # leaves the art in slot 5 as it was, its pixels being slot 2's
        # indices as opened.
        self.driver.find_element(By.CSS_SELECTOR, "[data-art-sheet]").click()
        rgb = self.choose_rgb_knight()
        Select(self.driver.find_element(By.ID, "art-from")).select_by_value("2")
        slot2 = [(ramps[128 + i * 4 + 2], ramps[128 + i * 4 + 1], ramps[128 + i * 4]) for i in range(16)]
        colors = [slot2[index] for index in knight]
        unique = max((index for index in set(knight) if slot2.count(slot2[index]) == 1),
                     key=lambda index: len(self.marks_off(colors, slot2[index])))
        self.swatch(5, unique).click()
        before, width = self.art_pixels()
        marks = self.marks_off(colors, slot2[unique])
        self.assertGreater(len(marks), 5)
        marks = self.marks_kept(marks)
        after = self.driver.execute_script(self.MARK_AND_EDIT, marks, "#102030")
        expected = [magenta if (i % 16, i // 16) in marks else (16, 32, 48, before[i * 4 + 3])
                    if slot2[index] == slot2[unique] else tuple(before[i * 4:i * 4 + 4]) for i, index in enumerate(knight)]
        self.assertEqual(self.art_differences(after, width, expected), [])
        self.swatch(2, unique).click()
        self.set_hex("#fe01fd")
        Select(self.driver.find_element(By.ID, "art-slot")).select_by_value("5")
        edited = self.whole_file("ramps.bin")
        self.assertNotEqual(edited[128:192], ramps[128:192])
        as_opened = self.fixture("edited rgb.bin", edited[:128] + ramps[128:192] + edited[192:])
        recolored = os.path.join(self.files, "recolored.png")
        with open(recolored, "wb") as handle:
            handle.write(self.palslots("recolor", as_opened, rgb, "--slot", "5", "--from", "2"))
        pixels, width = self.art_pixels()
        self.assertEqual(
            self.art_differences(pixels, width, list(Image.open(recolored).convert("RGBA").getdata())), [])
        self.assertNotIn("none of them", self.art_status())

    def test_art_drawn_in_a_slot_becomes_its_index_map_that_follows_the_slots_edits(self):
        from PIL import Image
        knight = list(Image.open(self.KNIGHT).getdata())
        self.open_page()
        with open(self.RAMPS, "rb") as handle:
            ramps = handle.read()
        self.choose(self.fixture("ramps.bin", ramps))
        # The knight in slot 3's colors as RGBA art, three pixels of index
        # 11 in a color of no slot.
        drawn = os.path.join(self.files, "knight-3.png")
        with open(drawn, "wb") as handle:
            handle.write(self.palslots("recolor", self.RAMPS, self.KNIGHT, "--slot", "3"))
        image = Image.open(drawn).convert("RGBA")
        foreign = [i for i, index in enumerate(knight) if index == 11][:3]
        for i in foreign:
            image.putpixel((i % 16, i // 16), (200, 100, 50, 255))
        rgb = os.path.join(self.files, "knight drawn.png")
        image.save(rgb)
        self.choose_art(rgb)
        Select(self.driver.find_element(By.ID, "art-from")).select_by_value("3")
        Select(self.driver.find_element(By.ID, "art-slot")).select_by_value("3")
        self.assertIn("drawn in slot 3's colors", self.art_status())
        self.assertIn("3 pixels are in none of them", self.art_status())
        before, width = self.art_pixels()
        # An edit of color 5 of slot 3 recolors the pixels of color 5, and
        # those alone; undo and redo follow.
        self.swatch(3, 5).click()
        self.set_hex("#a0b0c0")
        after, _ = self.art_pixels()
        self.assertIn(5, knight)
        for i, index in enumerate(knight):
            with self.subTest(pixel=i, index=index):
                if index == 5:
                    self.assertEqual(after[i * 4:i * 4 + 4], [160, 176, 192, 255])
                else:
                    self.assertEqual(after[i * 4:i * 4 + 4], before[i * 4:i * 4 + 4])
        for i in foreign:
            self.assertEqual(after[i * 4:i * 4 + 4], [200, 100, 50, 255])
        self.assertIn("3 pixels are in none of them", self.art_status())
        self.driver.find_element(By.CSS_SELECTOR, "[data-undo]").click()
        self.assertEqual(self.art_pixels()[0], before)
        self.driver.find_element(By.CSS_SELECTOR, "[data-redo]").click()
        self.assertEqual(self.art_pixels()[0], after)
        # Another slot shows the same indices, and downloads what palslots
        # recolor writes from slot 3's colors as the art was drawn in them.
        Select(self.driver.find_element(By.ID, "art-slot")).select_by_value("7")
        expected = self.palslots("recolor", self.RAMPS, rgb, "--slot", "7", "--from", "3")
        other = os.path.join(self.files, "knight drawn-7 expected.png")
        with open(other, "wb") as handle:
            handle.write(expected)
        pixels, width = self.art_pixels()
        self.assertEqual(self.art_differences(pixels, width, list(Image.open(other).convert("RGBA").getdata())), [])
        self.assertEqual(self.download_art("knight drawn-7.png"), expected)

    def gradient_art(self, name, width=24, height=20):
        """RGBA art in no slot's colors: a gradient, its last row of alpha below 128; its path."""
        from PIL import Image
        image = Image.new("RGBA", (width, height))
        image.putdata([(x * 255 // (width - 1), y * 255 // (height - 1), (x * y) % 256, 60 if y == height - 1 else 255)
                       for y in range(height) for x in range(width)])
        path = os.path.join(self.files, name)
        image.save(path)
        return path

    def test_art_indexed_to_the_slot_shown_is_what_palslots_remap_writes(self):
        from PIL import Image
        self.open_page()
        self.choose(self.RAMPS)
        art = self.gradient_art("sky.png")
        self.choose_art(art)
        self.open_art_makers(True)
        # (the slot shown, the dithering, the transparent index)
        for slot, dither, clear in ((4, "none", None), (9, "ordered", 0), (12, "diffusion", None), (4, "diffusion", 7)):
            with self.subTest(slot=slot, dither=dither, transparent=clear):
                Select(self.driver.find_element(By.ID, "art-slot")).select_by_value(str(slot))
                Select(self.driver.find_element(By.ID, "art-dither")).select_by_value(dither)
                Select(self.driver.find_element(By.ID, "art-transparent")).select_by_value(
                    "-1" if clear is None else str(clear))
                self.driver.find_element(By.CSS_SELECTOR, "[data-art-remap]").click()
                browser.wait_for(lambda: f"sky-indexed-{slot}.png" in self.art_status(), "the indexed art")
                keyed = [] if clear is None else ["--transparent", str(clear)]
                if clear is None:
                    self.assertIn("24 pixels of alpha below 128", self.art_status())
                else:
                    self.assertIn(f"index {clear} transparent.", self.art_status())
                    self.assertNotIn("alpha below 128", self.art_status())
                expected = self.palslots("remap", self.RAMPS, art, "--slot", str(slot), "--dither", dither, *keyed)
                remapped = os.path.join(self.files, f"expected-{slot}-{dither}.png")
                with open(remapped, "wb") as handle:
                    handle.write(expected)
                pixels, width = self.art_pixels()
                self.assertEqual(width, 24)
                self.assertEqual(self.art_differences(pixels, width, list(Image.open(remapped).convert("RGBA").getdata())),
                                 [])
                self.assertEqual(self.download_art(f"sky-indexed-{slot}.png"), expected)
        # The indexed art in another slot is what palslots recolor makes of it.
        Select(self.driver.find_element(By.ID, "art-slot")).select_by_value("7")
        self.assertEqual(self.download_art("sky-indexed-4-7.png"),
                         self.palslots("recolor", self.RAMPS, remapped, "--slot", "7"))
        # After an edit of its slot, its download follows the colors as they stand.
        Select(self.driver.find_element(By.ID, "art-slot")).select_by_value("4")
        self.swatch(4, 2).click()
        self.set_hex("#123456")
        edited = self.fixture("edited.bin", self.whole_file("ramps.bin"))
        self.assertEqual(self.download_art("sky-indexed-4-4.png"),
                         self.palslots("recolor", edited, remapped, "--slot", "4"))

    def test_a_palette_from_the_art_fills_the_selection_as_palslots_quantize_does_in_one_step(self):
        from PIL import Image
        import re
        self.open_page()
        self.choose(self.RAMPS)
        with open(self.RAMPS, "rb") as handle:
            ramps = handle.read()
        sky = self.gradient_art("sky.png")
        opaque = os.path.join(self.files, "opaque sky.png")
        Image.open(sky).convert("RGB").save(opaque)
        self.choose_art(sky)
        self.open_art_makers(True)
        palslots = os.path.join(os.path.dirname(PALCONV), "palslots")
        # Art with pixels of alpha below 128 keeps the range's first color
        # for them and shows indexed with it transparent, unless a
        # transparent index outside the range is chosen.
        # (what, art, how the colors are picked, the slot, the transparent index chosen, palslots' --colors,
        #  the dithering, the color kept)
        cases = [("the whole slot chosen by its number", sky, ["number"], 6, -1, ["--colors", "1-15"], "none", 0),
                 ("a shift-click range", sky, [(2, 10), (2, 3, "shift")], 2, -1, ["--colors", "4-10"], "ordered", 3),
                 ("one color selected: its whole slot, index 5 chosen", sky, [(13, 4)], 13, 5, ["--colors", "1-15"],
                  "diffusion", 0),
                 ("a range from the transparent index chosen", sky, [(10, 4), (10, 8, "shift")], 10, 4,
                  ["--colors", "5-8"], "none", 4),
                 ("a transparent index outside the range", sky, [(9, 2), (9, 6, "shift")], 9, 12, ["--colors", "2-6"],
                  "none", None),
                 ("opaque art", opaque, ["number"], 8, -1, [], "none", None),
                 ("indexed art of fewer colors, index 0 transparent", self.KNIGHT, [(3, 5)], 3, -1,
                  ["--colors", "1-15"], "none", 0)]
        shown_art = sky
        for what, art, picks, slot, clear, colors, dither, kept in cases:
            with self.subTest(what):
                if art != shown_art:
                    self.choose_art(art)
                    shown_art = art
                for pick in picks:
                    if pick == "number":
                        self.click_in_view(self.slot(slot).find_element(By.CSS_SELECTOR, "[data-slot-number]"))
                    elif len(pick) == 3:
                        ActionChains(self.driver).key_down(Keys.SHIFT).click(self.swatch(*pick[:2])) \
                            .key_up(Keys.SHIFT).perform()
                    else:
                        self.swatch(*pick).click()
                Select(self.driver.find_element(By.ID, "art-dither")).select_by_value(dither)
                Select(self.driver.find_element(By.ID, "art-transparent")).select_by_value(str(clear))
                out = os.path.join(self.work, "quantized.bin")
                printed = subprocess.run([palslots, "quantize", self.RAMPS, art, "--slot", str(slot), *colors,
                                          "--output", out], check=True, capture_output=True, text=True).stdout
                figure = re.fullmatch(r"slot \d+: \d+ colors? from .*, mean error (\d+\.\d\d)\n", printed).group(1)
                with open(out, "rb") as handle:
                    expected = handle.read()
                self.assertNotEqual(expected, ramps)
                self.driver.find_element(By.CSS_SELECTOR, "[data-art-quantize]").click()
                browser.wait_for(lambda: "mean error" in self.status(), "the palette's figure")
                self.assertIn(f"mean error {figure}", self.status())
                self.assertIn(f"mean error {figure}.", self.art_status())
                self.assertEqual(self.whole_file("ramps.bin"), expected)
                if kept is None:
                    self.assertNotIn("kept for the art's transparent pixels", self.status())
                else:
                    self.assertIn(f"color {kept} kept for the art's transparent pixels.", self.status())
                # The art shown in the new colors, as palslots remap indexes it to them.
                index = clear if kept is None else kept
                keyed = [] if index < 0 else ["--transparent", str(index)]
                name = os.path.splitext(os.path.basename(art))[0]
                remapped = self.palslots("remap", out, art, "--slot", str(slot), "--dither", dither, *keyed)
                shown = os.path.join(self.files, f"{name}-expected.png")
                with open(shown, "wb") as handle:
                    handle.write(remapped)
                pixels, width = self.art_pixels()
                self.assertEqual(self.art_differences(pixels, width, list(Image.open(shown).convert("RGBA").getdata())),
                                 [])
                # Its pixels of alpha below 128 show what is behind the art.
                source = list(Image.open(art).convert("RGBA").getdata())
                self.assertEqual([i for i, pixel in enumerate(source) if pixel[3] < 128 and pixels[i * 4 + 3] != 0],
                                 [])
                self.assertEqual(self.download_art(f"{name}-indexed-{slot}.png"), remapped)
                # One step: undo gives the file back as it was.
                self.driver.find_element(By.CSS_SELECTOR, "[data-undo]").click()
                self.assertEqual(self.whole_file("ramps.bin"), ramps)
        self.assertIn("mean error 0.00", printed)

    def learn_from(self, path):
        self.driver.find_element(By.CSS_SELECTOR, "#art input[type=file]#art-learn").send_keys(os.path.abspath(path))

    def test_a_slot_learned_from_a_recolored_copy_of_the_art_is_what_palslots_learn_gives(self):
        from PIL import Image
        knight = list(Image.open(self.KNIGHT).getdata())
        self.open_page()
        with open(self.RAMPS, "rb") as handle:
            ramps = handle.read()
        self.choose(self.fixture("ramps.bin", ramps))
        self.choose_art(self.KNIGHT)
        self.open_art_makers(True)
        Select(self.driver.find_element(By.ID, "art-slot")).select_by_value("5")
        # The knight recolored in slot 9's colors, as RGBA, one pixel of
        # index 3 painted another color.
        red = os.path.join(self.files, "knight red.png")
        with open(red, "wb") as handle:
            handle.write(self.palslots("recolor", self.RAMPS, self.KNIGHT, "--slot", "9"))
        image = Image.open(red).convert("RGBA")
        odd = knight.index(3)
        image.putpixel((odd % 16, odd // 16), (1, 2, 3, 255))
        image.save(red)
        self.learn_from(red)
        browser.wait_for(lambda: "learned from" in self.status(), "the slot learned")
        self.assertIn("1 pixel of another color than the one most pixels of its index have", self.status())
        expected = self.palslots("learn", self.RAMPS, self.KNIGHT, red, "--slot", "5")
        self.assertNotEqual(expected, ramps)
        self.assertEqual(self.whole_file("ramps.bin"), expected)
        learned = self.fixture("learned.bin", expected)
        recolored = os.path.join(self.files, "knight learned.png")
        with open(recolored, "wb") as handle:
            handle.write(self.palslots("recolor", learned, self.KNIGHT, "--slot", "5"))
        pixels, width = self.art_pixels()
        self.assertEqual(self.art_differences(pixels, width, list(Image.open(recolored).convert("RGBA").getdata())), [])
        # One step: undo gives the file back.
        self.driver.find_element(By.CSS_SELECTOR, "[data-undo]").click()
        self.assertEqual(self.whole_file("ramps.bin"), ramps)
        # Refusals change nothing: a recolor of another size, and art that is not indexed.
        small = os.path.join(self.files, "small.png")
        image.crop((0, 0, 16, 15)).save(small)
        self.learn_from(small)
        browser.wait_for(lambda: "Cannot learn" in self.status(), "the refusal")
        self.assertIn("small.png: the recolor is 16 x 15 pixels, the sprite 16 x 16 pixels", self.status())
        self.choose_art(red)
        self.learn_from(red)
        browser.wait_for(lambda: "is not indexed" in self.status(), "the refusal")
        self.assertIn("knight red.png: the sprite is not indexed", self.status())
        self.assertEqual(self.whole_file("ramps.bin"), ramps)
        # Indexed to a slot first, the same art teaches it.
        Select(self.driver.find_element(By.ID, "art-slot")).select_by_value("9")
        self.driver.find_element(By.CSS_SELECTOR, "[data-art-remap]").click()
        browser.wait_for(lambda: "knight red-indexed-9.png" in self.art_status(), "the indexed art")
        indexed = self.fixture("knight red-indexed-9.png", self.download_art("knight red-indexed-9.png"))
        Select(self.driver.find_element(By.ID, "art-slot")).select_by_value("12")
        self.learn_from(self.KNIGHT)
        browser.wait_for(lambda: "Slot 12 learned from" in self.status(), "the slot learned")
        self.assertEqual(self.whole_file("ramps.bin"), self.palslots("learn", self.RAMPS, indexed, self.KNIGHT,
                                                                     "--slot", "12"))

    def banded_art(self):
        """96 x 80 indexed art of 20 palette entries in bands, entry 0
        transparent, 1 half so and 2 faint: its path."""
        from PIL import Image
        image = Image.new("P", (96, 80))
        image.putdata([(x // 6 + y // 5) % 20 for y in range(80) for x in range(96)])
        image.putpalette([c for i in range(20) for c in (i * 12, 255 - i * 12, (i * 77) % 256)])
        path = os.path.join(self.files, "bands.png")
        image.save(path, transparency=bytes([0, 128, 30] + [255] * 17))
        return path

    def open_edited_art(self, art):
        """Opens `art` and edits slot 6's half transparent color 1, which the art then shows."""
        self.open_page()
        self.choose(self.RAMPS)
        self.choose_art(art)
        self.swatch(6, 1).click()
        self.set_hex("#0a0b0c")

    SHOWN_PART = """
        // What #art-shown holds: its size, and the most the region can show (a pixel more at each side).
        const frame = document.getElementById("art-frame");
        const canvas = document.getElementById("art-view");
        const shown = document.getElementById("art-shown");
        const scale = canvas.getBoundingClientRect().width / canvas.width;
        return [shown.hidden, shown.width, shown.height, (frame.clientWidth + 2 * scale) * devicePixelRatio,
                (frame.clientHeight + 2 * scale) * devicePixelRatio];
    """

    def check_shown(self, expected, width):
        """The art as shown, once the page has drawn a frame: #art-shown no
        larger than its region, the pixels it shows `expected`'s (the canvas
        drawn whole), and so on the screen; how many it shows."""
        import io
        from PIL import Image
        self.driver.execute_async_script("requestAnimationFrame(() => requestAnimationFrame(arguments[0]))")
        hidden, across, down, most_across, most_down = self.driver.execute_script(self.SHOWN_PART)
        self.assertFalse(hidden)
        self.assertLessEqual(across, most_across)
        self.assertLessEqual(down, most_down)
        pixels = self.driver.execute_script(SHOWN_PIXELS + "return shownPixels();")
        shown = [i for i in range(len(expected)) if pixels[i * 4] is not None]
        self.assertEqual([i for i in shown if tuple(pixels[i * 4:i * 4 + 4]) != expected[i]
                          and not (expected[i][3] == 0 == pixels[i * 4 + 3])], [])
        # On the screen: each opaque pixel in view, at its middle, over the art's canvas (the
        # sheet's labels and the cursor, which lie over it, put out of the way); at 3× and more,
        # as the screenshot may lie a fraction of a pixel off the page's.
        if self.art_zoom() < 3:
            return len(shown)
        frame = self.driver.find_element(By.ID, "art-frame")
        tiles = self.driver.execute_script("""
            document.activeElement.blur();
            const tiles = document.getElementById("art-tiles");
            [tiles.hidden, tiles.dataset.was] = [true, tiles.hidden];
            return tiles;""")
        shot = Image.open(io.BytesIO(frame.screenshot_as_png)).convert("RGB")
        self.driver.execute_script("arguments[0].hidden = arguments[0].dataset.was === 'true'", tiles)
        centers = self.driver.execute_script("""
            const [width, shown] = arguments;
            const canvas = document.getElementById("art-view");
            const box = canvas.getBoundingClientRect();
            const region = document.getElementById("art-frame").getBoundingClientRect();
            const scale = box.width / canvas.width;
            return shown.map((i) => [Math.floor(box.left + (i % width + 0.5) * scale - region.left),
                                     Math.floor(box.top + (Math.floor(i / width) + 0.5) * scale - region.top)]);
        """, width, shown)
        # Away from the region's edges and scroll bars.
        right, bottom = shot.width - 18, shot.height - 18
        inside = [(i, x, y) for i, (x, y) in zip(shown, centers)
                  if expected[i][3] == 255 and 2 <= x < right and 2 <= y < bottom]
        self.assertGreater(len(inside), 50)
        self.assertEqual([(i, shot.getpixel((x, y))) for i, x, y in inside if shot.getpixel((x, y)) != expected[i][:3]], [])
        return len(shown)

    def test_the_art_shows_as_the_part_in_its_region_alone_as_the_canvas_drawn_whole_does(self):
        art = self.banded_art()
        # The canvas drawn whole, in the colors edited; then the sheet.
        self.whole_canvas = True
        self.open_edited_art(art)
        pixels, width = self.art_pixels()
        single = [tuple(pixels[i:i + 4]) for i in range(0, len(pixels), 4)]
        self.assertEqual(width, 96)
        self.assertEqual({pixel[3] for pixel in single}, {0, 128, 30, 255})
        # The edited color, half transparent (a canvas keeps it premultiplied by its alpha).
        self.assertTrue(any(pixel[3] == 128 and max(abs(a - b) for a, b in zip(pixel, (10, 11, 12))) <= 2
                            for pixel in single))
        self.driver.find_element(By.CSS_SELECTOR, "[data-art-sheet]").click()
        pixels, sheet_width = self.art_pixels()
        sheet = [tuple(pixels[i:i + 4]) for i in range(0, len(pixels), 4)]
        self.whole_canvas = False
        # The part in view alone: at the factor that fits, zoomed past the region, scrolled about.
        self.open_edited_art(art)
        self.assertEqual(self.check_shown(single, width), len(single))
        canvas = self.driver.find_element(By.ID, "art-view")
        canvas.send_keys("+++")
        frame = self.driver.find_element(By.ID, "art-frame")
        for left, top in ((0, 0), (123, 77), (10 ** 6, 10 ** 6), (400, 10 ** 6)):
            with self.subTest(left=left, top=top):
                self.driver.execute_script("arguments[0].scrollTo(arguments[1], arguments[2])", frame, left, top)
                self.assertLess(self.check_shown(single, width), len(single) // 2)
        self.driver.find_element(By.CSS_SELECTOR, "[data-art-sheet]").click()
        for left, top in ((0, 0), (900, 700)):
            with self.subTest(sheet=True, left=left, top=top):
                self.driver.execute_script("arguments[0].scrollTo(arguments[1], arguments[2])", frame, left, top)
                self.check_shown(sheet, sheet_width)
        self.driver.find_element(By.CSS_SELECTOR, "[data-zoom-fit]").click()
        self.assertGreater(self.check_shown(sheet, sheet_width), len(sheet) // 2)

    def test_art_that_cannot_be_used_is_reported_and_changes_nothing(self):
        from PIL import Image
        with open(self.KNIGHT, "rb") as handle:
            knight = handle.read()
        crc_broken = bytearray(knight)
        crc_broken[29] ^= 1  # the IHDR chunk's CRC
        wide = os.path.join(self.files, "wide.png")
        Image.new("P", (4097, 1)).save(wide)
        odd = os.path.join(self.files, "odd.png")
        Image.new("RGB", (4, 4), (1, 2, 3)).save(odd)
        with open(odd, "rb") as handle:
            rgb = handle.read()
        # RGB art whose image data is broken: its CRC, or the data cut short under a CRC made anew.
        at = rgb.index(b"IDAT") - 4
        end = at + 12 + int.from_bytes(rgb[at:at + 4], "big")
        idat_crc = bytearray(rgb)
        idat_crc[end - 1] ^= 1
        data = rgb[at + 8:end - 4][:(end - at - 12) // 2]
        cut = len(data).to_bytes(4, "big") + b"IDAT" + data + zlib.crc32(b"IDAT" + data).to_bytes(4, "big")

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
        # Indexed art whose pixels use indices 12 to 15 of a palette of 12:
        # refused as palslots refuses it, not shown in colors its file lacks.
        rows = b"".join(b"\0" + bytes((y * 4 + x) % 16 for x in range(4)) for y in range(4))
        past = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 4, 4, 8, 3, 0, 0, 0)) +
                chunk(b"PLTE", bytes(36)) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
        # (what, path, what the message holds, dropped rather than chosen); None: palslots' own reason.
        cases = [
            ("not a PNG", self.fixture("notes.png", b"just some text\n"), "not a PNG image", False),
            ("a CRC error", self.fixture("broken.png", bytes(crc_broken)), "CRC", False),
            ("too large", wide, "4097", False),
            ("the image data's CRC", self.fixture("idat crc.png", bytes(idat_crc)), None, True),
            ("the image data cut short", self.fixture("idat cut.png", rgb[:at] + cut + rgb[end:]), None, True),
            ("an index past the palette", self.fixture("past.png", past),
             "byte 89: pixel 1 of row 4 has an index past the palette's 12 entries", False),
        ]
        original = numbered(1024)
        self.open_page()
        self.choose(self.fixture("kept.bin", original))
        self.choose_art(self.KNIGHT)
        self.swatch(2, 2).click()
        self.set_hex("#102030")
        shown, _ = self.art_pixels()
        for what, path, said, dropped in cases:
            with self.subTest(what=what):
                name = os.path.basename(path)
                if said is None:
                    refused = subprocess.run(
                        [os.path.join(os.path.dirname(PALCONV), "palslots"), "recolor", self.RAMPS, path,
                         "--slot", "0", "--from", "0", "--output", os.path.join(self.work, "refused.png")],
                        capture_output=True, text=True, check=False)
                    self.assertNotEqual(refused.returncode, 0)
                    said = refused.stderr.strip().split(f"{name}: ", 1)[1]
                if dropped:
                    with open(path, "rb") as handle:
                        browser.drop(self.driver, "#art", [(name, handle.read())])
                else:
                    self.driver.find_element(By.CSS_SELECTOR, "#art input[data-art-choose]").send_keys(path)
                browser.wait_for(lambda: f"Cannot use {name}" in self.art_status(), "the art's error")
                self.assertIn(said, self.art_status())
                if dropped:
                    self.assertEqual(self.art_status(), f"Cannot use {name} as art: {said}")
                self.assertIn("error", self.driver.find_element(By.ID, "art-status").get_attribute("class"))
                self.assertEqual(self.art_pixels()[0], shown)
                self.assertIn("knight.png", self.driver.find_element(By.ID, "art-view").get_attribute("aria-label"))
        # Art dropped on the panel opens; not indexed, in none of slot 0's colors.
        with open(odd, "rb") as handle:
            browser.drop(self.driver, "#art", [("odd.png", handle.read())])
        browser.wait_for(lambda: "odd.png" in self.art_status(), "the dropped art")
        self.assertIn("none of its pixels is in slot 0's colors", self.art_status())
        # A PNG dropped on a slot is still a palette import.
        with open(self.KNIGHT, "rb") as handle:
            browser.drop(self.driver, '#slots [data-slot="7"]', [("knight.png", handle.read())])
        browser.wait_for(lambda: "Imported" in self.status(), "the import")
        self.assertIn("odd.png", self.art_status())
        self.driver.find_element(By.CSS_SELECTOR, "[data-undo]").click()
        self.assertEqual(self.whole_file("kept.bin"), self.color_bytes(original, 2, 2, (0x10, 0x20, 0x30)))

    def test_the_arts_status_follows_the_colors_it_is_drawn_in(self):
        from PIL import Image
        with open(self.RAMPS, "rb") as handle:
            ramps = handle.read()
        slot3 = [(ramps[192 + i * 4 + 2], ramps[192 + i * 4 + 1], ramps[192 + i * 4]) for i in range(16)]
        art = Image.new("RGB", (4, 4))
        art.putdata(slot3)
        path = os.path.join(self.files, "slot3.png")
        art.save(path)
        self.open_page()
        self.choose_art(path)
        Select(self.driver.find_element(By.ID, "art-from")).select_by_value("3")
        self.assertIn("are in none of them", self.art_status())
        # Another file, in whose slot 3 every pixel is, says so at once.
        self.choose(self.RAMPS)
        self.assertIn("slot3.png: 4 × 4 pixels, drawn in slot 3's colors.", self.art_status())
        self.assertNotIn("none", self.art_status())
        # An edit of slot 3 recolors its color's pixel, which stays of it.
        unique = next(i for i, color in enumerate(slot3) if slot3.count(color) == 1)
        self.swatch(3, unique).click()
        self.set_hex("#12fe34" if (0x12, 0xFE, 0x34) not in slot3 else "#12fe35")
        pixels, _ = self.art_pixels()
        self.assertEqual(pixels[unique * 4:unique * 4 + 2], [0x12, 0xFE])
        self.assertNotIn("none", self.art_status())
        self.driver.find_element(By.CSS_SELECTOR, "[data-undo]").click()
        self.assertEqual(self.art_pixels()[0][unique * 4:unique * 4 + 3], list(slot3[unique]))
        self.assertNotIn("none", self.art_status())
        # One pixel in none of them is said in the singular.
        self.assertNotIn((1, 2, 3), slot3)
        art.putpixel((unique % 4, unique // 4), (1, 2, 3))
        path = os.path.join(self.files, "one.png")
        art.save(path)
        self.choose_art(path)
        Select(self.driver.find_element(By.ID, "art-from")).select_by_value("3")
        self.assertIn("one.png: 4 × 4 pixels, drawn in slot 3's colors. 1 pixel is in none of them and keeps its own.",
                      self.art_status())

    def test_files_dropped_with_the_art_on_its_panel_are_said_to_be_ignored(self):
        with open(self.KNIGHT, "rb") as handle:
            knight = handle.read()
        self.open_page()
        browser.drop(self.driver, "#art", [("knight.png", knight), ("second.png", knight)])
        browser.wait_for(lambda: "knight.png" in self.art_status(), "the dropped art")
        self.assertIn("1 other file was ignored: drop one file at a time.", self.art_status())
        self.assertNotIn("error", self.driver.find_element(By.ID, "art-status").get_attribute("class"))
        self.assertIn("knight.png", self.driver.find_element(By.ID, "art-view").get_attribute("aria-label"))
        browser.drop(self.driver, "#art", [("notes.png", b"text\n"), ("a.png", knight), ("b.png", knight)])
        browser.wait_for(lambda: "notes.png" in self.art_status(), "the refusal")
        self.assertIn("Cannot use notes.png as art: ", self.art_status())
        self.assertIn(". 2 other files were ignored: drop one file at a time.", self.art_status())
        self.assertIn("knight.png", self.driver.find_element(By.ID, "art-view").get_attribute("aria-label"))

    def test_art_as_large_as_palslots_reads_opens_and_a_byte_more_is_refused_by_both(self):
        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
        limit = 128 << 20  # palslots' limit for art
        head = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 2, 2, 8, 2, 0, 0, 0))
        tail = chunk(b"IDAT", zlib.compress(bytes(14))) + chunk(b"IEND", b"")
        # A comment of zeros that brings the file to the limit, written a MiB at a time.
        zeros = limit - len(head) - len(tail) - 12 - 8
        text = b"tEXtComment\0"
        crc = zlib.crc32(text)
        path = os.path.join(self.files, "large.png")
        with open(path, "wb") as handle:
            handle.write(head + struct.pack(">I", zeros + 8) + text)
            block = bytes(1 << 20)
            for start in range(0, zeros, len(block)):
                piece = block[:min(len(block), zeros - start)]
                crc = zlib.crc32(piece, crc)
                handle.write(piece)
            handle.write(struct.pack(">I", crc) + tail)
        self.assertEqual(os.path.getsize(path), limit)
        self.palslots("recolor", self.RAMPS, path, "--slot", "0", "--from", "0")
        self.open_page()
        self.choose_art(path)
        self.assertIn("large.png: 2 × 2 pixels, drawn in slot 0's colors.", self.art_status())
        with open(path, "ab") as handle:
            handle.write(b"\0")
        refused = subprocess.run([os.path.join(os.path.dirname(PALCONV), "palslots"), "recolor", self.RAMPS, path,
                                  "--slot", "0", "--from", "0", "--output", os.path.join(self.work, "refused.png")],
                                 capture_output=True, text=True, check=False)
        self.assertIn("larger than 128 MiB", refused.stderr)
        self.driver.find_element(By.CSS_SELECTOR, "#art input[data-art-choose]").send_keys(path)
        browser.wait_for(lambda: "Cannot use" in self.art_status(), "the refusal")
        self.assertIn(f"at {limit + 1:,} bytes it is too large ({limit:,} bytes at most)", self.art_status())

    def open_art_makers(self, folded):
        """Shows the art's other actions (index, palette, learn): behind More when `folded` (anywhere but on
        a phone on its side, where they fit beside the others and always show)."""
        toggle = self.driver.find_element(By.CSS_SELECTOR, "[data-art-make-toggle]")
        remap = self.driver.find_element(By.CSS_SELECTOR, "[data-art-remap]")
        self.assertEqual(toggle.is_displayed(), folded)
        self.assertEqual(remap.is_displayed(), not folded)
        if folded:
            self.assertEqual(toggle.accessible_name, "More for the art")
            toggle.click()
            self.assertEqual(toggle.get_attribute("aria-expanded"), "true")
            self.assertTrue(remap.is_displayed())
        names = {selector: self.driver.find_element(By.CSS_SELECTOR, selector).accessible_name
                 for selector in ("#art-dither", "#art-transparent", "[data-art-remap]", "[data-art-quantize]",
                                  "#art-learn")}
        self.assertEqual(names, {"#art-dither": "Dither", "#art-transparent": "Transparent",
                                 "[data-art-remap]": "Index to the slot", "[data-art-quantize]": "Palette from the art",
                                 "#art-learn": "Learn a slot from a recolored copy"})

    def test_axe_finds_no_violation_with_art_open(self):
        for width in (390, 1280):
            for scheme in ("light", "dark"):
                self.driver.set_window_size(width, 900)
                self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                    "features": [{"name": "prefers-color-scheme", "value": scheme}]})
                self.open_page()
                self.choose(self.RAMPS)
                self.choose_art(self.KNIGHT)
                self.click_in_view(self.swatch(3, 5))
                with self.subTest(width=width, scheme=scheme, state="art in a slot"):
                    self.assertEqual(self.axe_violations(), [])
                    scroll_width, client_width, _ = self.driver.execute_script(self.WIDEST)
                    self.assertLessEqual(scroll_width, client_width)
                self.open_art_makers(True)
                Select(self.driver.find_element(By.ID, "art-dither")).select_by_value("diffusion")
                self.driver.find_element(By.CSS_SELECTOR, "[data-art-remap]").click()
                with self.subTest(width=width, scheme=scheme, state="the art indexed to the slot"):
                    self.assertIn("knight-indexed-3.png", self.art_status())
                    self.assertEqual(self.axe_violations(), [])
                self.driver.find_element(By.CSS_SELECTOR, "[data-art-quantize]").click()
                with self.subTest(width=width, scheme=scheme, state="a palette made from the art"):
                    self.assertIn("mean error", self.status())
                    self.assertEqual(self.axe_violations(), [])
                    scroll_width, client_width, _ = self.driver.execute_script(self.WIDEST)
                    self.assertLessEqual(scroll_width, client_width)
                self.driver.find_element(By.CSS_SELECTOR, "[data-undo]").click()
                Select(self.driver.find_element(By.ID, "art-backdrop")).select_by_value("dark")
                self.driver.find_element(By.ID, "art-view").send_keys("++" + Keys.RIGHT)
                with self.subTest(width=width, scheme=scheme, state="zoomed past the region, the cursor shown"):
                    self.assertEqual(self.axe_violations(), [])
                    scroll_width, client_width, _ = self.driver.execute_script(self.WIDEST)
                    self.assertLessEqual(scroll_width, client_width)
                self.driver.find_element(By.CSS_SELECTOR, "[data-art-sheet]").click()
                self.driver.find_element(By.CSS_SELECTOR, "[data-art-find]").click()
                with self.subTest(width=width, scheme=scheme, state="the sheet, a color found"):
                    self.assertEqual(self.axe_violations(), [])
                self.driver.find_element(By.CSS_SELECTOR, "[data-art-find]").click()
                self.driver.execute_script("arguments[0].scrollIntoView({block: 'center'})", self.swatch(3, 9))
                ActionChains(self.driver).key_down(Keys.SHIFT).click(self.swatch(3, 9)).key_up(Keys.SHIFT).perform()
                self.driver.find_element(By.CSS_SELECTOR, "[data-adjust]").click()
                self.move_sliders(60, 80, 110)
                with self.subTest(width=width, scheme=scheme, state="a range adjusted"):
                    self.assertTrue(self.driver.find_element(By.ID, "adjust").is_displayed())
                    self.assertEqual(self.axe_violations(), [])
                    scroll_width, client_width, _ = self.driver.execute_script(self.WIDEST)
                    self.assertLessEqual(scroll_width, client_width)
                self.focused().send_keys(Keys.ESCAPE)
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})
        self.driver.set_window_size(1280, 900)

    # The workspace: the art, the selected slot and the open panel in one view.

    OUT_OF_VIEW = """
        // Each element not wholly inside the viewport, or hidden under another at its middle.
        const [elements, uncovered] = arguments;
        return elements.filter((e, i) => {
            const b = e.getBoundingClientRect();
            if (b.width === 0 || b.top < 0 || b.left < 0 || b.bottom > innerHeight + 0.5 || b.right > innerWidth + 0.5) {
                return true;
            }
            if (!uncovered[i]) return false;
            const at = document.elementFromPoint(b.x + b.width / 2, b.y + b.height / 2);
            return !(at && (e === at || e.contains(at)));
        }).map((e) => e.id || e.getAttribute("aria-label") || e.textContent.trim().slice(0, 40));
    """

    def set_viewport(self, width, height):
        """Makes the page's viewport `width` x `height` CSS px, whatever
        the screen leaves the window (clear_viewport ends it)."""
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
        self.assertEqual(self.driver.execute_script("return [innerWidth, innerHeight]"), [width, height])

    def clear_viewport(self):
        self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def out_of_view(self, *selectors, covered=()):
        """The elements of `selectors` not inside the viewport, and of
        `covered` not inside it or hidden under another element."""
        elements, uncovered = [], []
        for selector in selectors + tuple(covered):
            found = self.driver.find_elements(By.CSS_SELECTOR, selector)
            self.assertNotEqual(found, [], selector)
            elements += found
            uncovered += [selector in covered] * len(found)
        return self.driver.execute_script(self.OUT_OF_VIEW, elements, uncovered)

    def open_example(self):
        self.driver.find_element(By.CSS_SELECTOR, "[data-example]").click()
        browser.wait_for(lambda: "knight.png" in self.art_status(), "the example's art")
        self.shows("ramps.bin")

    SELECTED_CONTROLS = ("#picker", "#hex", "[data-copy]", "[data-adjust]", "#slot-actions [data-download]",
                         "#slot-actions label", "#slot-actions [data-paste]", "#slot-actions [data-copy-slot]",
                         "#slot-actions [data-share]")
    ADJUST_CONTROLS = ("#adjust-hue", "#adjust-chroma", "#adjust-lightness", "[data-adjust-apply]",
                       "[data-adjust-cancel]")

    def test_the_art_the_selected_slot_and_the_open_panel_are_in_view_at_every_desktop_size(self):
        try:
            for width, height in ((1280, 800), (1366, 768), (1920, 1080)):
                self.set_viewport(width, height)
                self.open_page()
                self.open_example()
                self.swatch(12, 3).click()
                self.check_desktop_view(width, height, "a color selected in slot 12", ())
                ActionChains(self.driver).key_down(Keys.SHIFT).click(self.swatch(12, 9)).key_up(Keys.SHIFT).perform()
                self.check_desktop_view(width, height, "a range selected", ())
                self.driver.find_element(By.CSS_SELECTOR, "[data-adjust]").click()
                self.move_sliders(40, 90, 110)
                self.check_desktop_view(width, height, "Adjust open", self.ADJUST_CONTROLS)
                self.focused().send_keys(Keys.ESCAPE)
                self.driver.find_element(By.CSS_SELECTOR, "[data-art-sheet]").click()
                self.check_desktop_view(width, height, "the sheet shown", ())
                self.open_art_makers(True)
                self.check_desktop_view(width, height, "the art's other actions shown", (
                    "#art-dither", "#art-transparent", "[data-art-remap]", "[data-art-quantize]", "label[for=art-learn]"))
                self.swatch(12, 3).click()
                self.set_hex("#102030")
                self.choose(self.fixture("second.bin", numbered(1024)))
                self.swatch(12, 3).click()
                self.assertEqual(self.ways_back(), ["Back to ramps.bin"])
                self.check_desktop_view(width, height, "a way back listed", ("[data-back]", "[data-discard]"))
        finally:
            self.clear_viewport()

    def check_desktop_view(self, width, height, state, more):
        with self.subTest(size=f"{width} x {height}", state=state):
            self.assertEqual(self.out_of_view("#art-view", '#slots [data-slot="12"]', covered=(
                '#slots [data-slot="12"] [data-slot-number]', '#slots [data-slot="12"] [data-index="3"]',
                *self.SELECTED_CONTROLS, *more)), [])
            self.assertEqual(self.driver.execute_script(
                "return [scrollX, scrollY, document.documentElement.scrollHeight <= innerHeight]"), [0, 0, True])
            # The art is the largest region.
            areas = self.driver.execute_script("""return ["#palette", ".panels", "#art"].map((s) => {
                const b = document.querySelector(s).getBoundingClientRect(); return b.width * b.height; });""")
            self.assertEqual(max(areas), areas[2], areas)
            self.assertEqual(self.axe_violations(), [])

    ART_CONTROLS = ("label[for=art-file]", "#art-slot", "#art-backdrop", "[data-zoom-out]", "#art-zoom",
                    "[data-zoom-in]", "[data-zoom-fit]", "[data-art-find]", "[data-art-sheet]", "[data-art-download]",
                    "[data-art-make-toggle]", "#art-dither", "#art-transparent", "[data-art-remap]",
                    "[data-art-quantize]", "label[for=art-learn]")

    def test_on_a_desktop_a_photo_keeps_most_of_the_height_with_more_open_and_a_long_status(self):
        photo = self.gradient_art("photo-of-a-cat-on-the-sofa.png", 451, 300)
        try:
            for width, height in ((1280, 800), (1366, 768), (1920, 1080)):
                self.set_viewport(width, height)
                self.open_page()
                self.choose(self.RAMPS)
                self.choose_art(photo)
                self.swatch(6, 0).click()
                self.open_art_makers(True)
                self.driver.find_element(By.CSS_SELECTOR, "[data-art-quantize]").click()
                browser.wait_for(lambda: "mean error" in self.art_status(), "the palette from the art")
                with self.subTest(size=f"{width} x {height}"):
                    frame, status, title, lines = self.driver.execute_script("""
                        const status = document.getElementById("art-status");
                        return [document.getElementById("art-frame").getBoundingClientRect().height / innerHeight,
                                status.textContent, status.title,
                                status.getBoundingClientRect().height / parseFloat(getComputedStyle(status).lineHeight)];
                        """)
                    self.assertGreaterEqual(frame, 0.5)
                    self.assertLessEqual(lines, 2.05)
                    # Shown in two lines at most, the whole still said and in its title.
                    self.assertIn("Made from photo-of-a-cat-on-the-sofa.png", status)
                    self.assertIn("mean error", status)
                    self.assertEqual(title, status)
                    self.assertEqual(self.out_of_view("#art-view", covered=self.ART_CONTROLS), [])
                    self.assertEqual(self.driver.execute_script(
                        "return [scrollX, scrollY, document.documentElement.scrollHeight <= innerHeight]"),
                        [0, 0, True])
                    self.assertEqual(self.axe_violations(), [])
        finally:
            self.clear_viewport()

    def test_on_a_phone_the_art_stays_at_the_top_and_the_selected_color_in_a_sheet_below(self):
        try:
            for width, height in ((390, 844), (360, 740)):
                self.set_viewport(width, height)
                self.open_page()
                self.open_example()
                with self.subTest(size=f"{width} x {height}", state="the example's 16 x 16 knight open"):
                    # The art fills the region its controls leave: the knight at a quarter of the screen's height.
                    region, frame, canvas = self.driver.execute_script(
                        "return ['art', 'art-frame', 'art-view'].map((id) => "
                        "document.getElementById(id).getBoundingClientRect().height / innerHeight);")
                    self.assertGreaterEqual(region, 0.35)
                    self.assertGreaterEqual(frame, 0.6 * region)
                    self.assertGreaterEqual(canvas, 0.25)
                    self.assertEqual(self.art_zoom() * 16, round(canvas * height))
                for state, slot, index in (("a color of slot 12 tapped", 12, 3), ("one of slot 2", 2, 7),
                                           ("Adjust open", 2, 7), ("one of slot 15", 15, 0)):
                    with self.subTest(size=f"{width} x {height}", state=state):
                        swatch = self.swatch(slot, index)
                        if state == "Adjust open":
                            self.driver.find_element(By.CSS_SELECTOR, "[data-adjust]").click()
                            self.move_sliders(40, 100, 100)  # the slot changed: its Revert shows too
                            browser.wait_for(lambda: self.is_changed(2), "the adjustment")
                            more = self.ADJUST_CONTROLS + ("#slot-actions [data-revert]",)
                        else:
                            self.click_in_view(swatch)
                            more = ()
                        self.assertEqual(self.pressed(), [f"{slot}:{index}"])
                        art = self.driver.execute_script(
                            "const b = document.getElementById('art').getBoundingClientRect(); "
                            "return [b.top, b.height / innerHeight];")
                        self.assertEqual(art[0], 0)
                        self.assertGreaterEqual(art[1], 0.35)
                        self.assertEqual(self.out_of_view("#art-view", covered=(
                            f'#slots [data-slot="{slot}"] [data-index="{index}"]', "#picker", "#hex",
                            "[data-adjust]", *more)), [])
                        self.assertEqual(self.axe_violations(), [])
                self.focused().send_keys(Keys.ESCAPE)
        finally:
            self.clear_viewport()

    def test_on_a_phone_upright_or_on_its_side_every_control_of_the_art_is_inside_its_region(self):
        controls = ("label[for=art-file]", "#art-slot", "#art-backdrop", "[data-zoom-out]", "#art-zoom",
                    "[data-zoom-in]", "[data-zoom-fit]", "[data-art-find]", "[data-art-sheet]", "[data-art-download]",
                    "#art-dither", "#art-transparent", "[data-art-remap]", "[data-art-quantize]", "label[for=art-learn]")
        try:
            for width, height in ((390, 844), (360, 740), (844, 390), (740, 360)):
                self.set_viewport(width, height)
                self.open_page()
                self.open_example()
                # Upright, the art's other actions show on a line of their own when asked for; on its
                # side, beside the others.
                self.open_art_makers(width < height)
                # Seen as another viewer sees it, the art's actions hold its download too.
                for sheet, vision in ((False, "normal"), (True, "normal"), (True, "deutan"), (False, "deutan")):
                    if sheet != (self.driver.find_element(By.ID, "art-sheet").get_attribute("aria-pressed") == "true"):
                        self.driver.find_element(By.CSS_SELECTOR, "[data-art-sheet]").click()
                    Select(self.driver.find_element(By.ID, "art-vision")).select_by_visible_text(vision)
                    shown = controls + (("[data-art-download-vision]",) if vision != "normal" else ())
                    with self.subTest(size=f"{width} x {height}", sheet=sheet, vision=vision):
                        outside, overlapping, wide = self.driver.execute_script("""
                            const region = document.getElementById("art").getBoundingClientRect();
                            const boxes = arguments[0].map((selector) => document.querySelector(selector).getBoundingClientRect());
                            const meets = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
                            return [arguments[0].filter((selector, i) => {
                                const b = boxes[i];
                                return b.width === 0 || b.left < region.left || b.top < region.top
                                    || b.right > region.right || b.bottom > region.bottom;
                            }), arguments[0].filter((selector, i) => boxes.some((other, j) => j !== i && meets(boxes[i], other))),
                            document.documentElement.scrollWidth > innerWidth];""", shown)
                        self.assertEqual(outside, [])
                        self.assertEqual(overlapping, [])
                        self.assertFalse(wide)
                        frame = self.art_region()
                        self.assertGreater(frame["height"], 0)
        finally:
            self.clear_viewport()

    def test_the_example_opens_as_if_chosen_and_art_before_any_file_says_where_it_shows(self):
        self.open_page()
        first = self.driver.find_element(By.ID, "first-use")
        self.assertIn("custom-palette file", first.text)
        self.assertIn(".bin", first.text)
        self.assertIn("of any size", first.text)
        self.assertEqual(self.driver.find_element(By.ID, "palette-file").accessible_name, "Open a custom-palette file")
        # Art before any file: in slot 0 of an empty file, and said so.
        self.choose_art(self.KNIGHT)
        self.assertEqual(self.status(), "knight.png shows in slot 0 of an empty file until a custom-palette file is opened.")
        empty_art = self.art_pixels()
        # The example: the bundled file and sprite, as if chosen.
        self.driver.find_element(By.CSS_SELECTOR, "[data-example]").click()
        self.shows("ramps.bin")
        self.assertFalse(first.is_displayed())
        example_art = self.art_pixels()
        self.assertNotEqual(example_art, empty_art)
        with open(self.RAMPS, "rb") as handle:
            ramps = handle.read()
        self.assertIn("ramps.bin: 1,024 bytes.", self.status())
        self.assertEqual(self.whole_file("ramps.bin"), ramps)
        self.open_page()
        self.choose(self.RAMPS)
        self.choose_art(self.KNIGHT)
        self.assertEqual(self.art_pixels(), example_art)

    def test_a_slots_number_or_swatch_selects_it_for_the_slot_actions(self):
        self.open_page()
        self.choose(self.fixture("numbers.bin", numbered(1024)))
        actions = self.driver.find_element(By.ID, "slot-actions")
        def names():
            return [e.accessible_name for e in actions.find_elements(
                By.CSS_SELECTOR, "button:not([hidden]), input[data-import]")]

        def pressed():
            return [e.get_attribute("aria-pressed") for e in self.driver.find_elements(
                By.CSS_SELECTOR, "#slots [data-slot-number]")].index("true")

        self.assertEqual(pressed(), 0)
        self.swatch(9, 4).click()
        self.assertEqual(pressed(), 9)
        self.assertEqual(names(), ["Download slot 9", "Import into slot 9", "Paste into slot 9",
                                   "Copy slot 9's colors", "Share slot 9's colors as a link"])
        self.slot(3).find_element(By.CSS_SELECTOR, "[data-slot-number]").click()
        self.assertEqual(pressed(), 3)
        self.assertEqual(self.pressed(), [])  # the color of slot 9 is no longer selected
        self.assertFalse(self.driver.find_element(By.ID, "selection").is_displayed())
        self.assertEqual(names()[0], "Download slot 3")
        self.set_hex_of(3, 0, "#0a0b0c")
        self.assertEqual(names()[-1], "Revert slot 3")
        self.slot(4).find_element(By.CSS_SELECTOR, "[data-slot-number]").click()
        self.assertNotIn("Revert slot 4", names())
        # A palette dropped on the actions goes into the slot they act on.
        browser.drop(self.driver, "#slot-actions", [("four.hex", b"0d0e0f\n")])
        browser.wait_for(lambda: "four.hex" in self.status(), "the drop")
        self.assertEqual(self.status(), "Imported four.hex into slot 4: color 0 replaced, 1 to 15 kept.")
        self.assertEqual(self.shown_titles(4)[0], "13 14 15")

    def set_hex_of(self, slot, index, code):
        self.swatch(slot, index).click()
        self.set_hex(code)

    # For everyone.

    AXE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "node_modules", "axe-core", "axe.min.js")

    def axe_violations(self):
        if not os.path.exists(self.AXE):
            self.fail(f"axe-core is missing: run 'npm ci' in {os.path.dirname(self.AXE)}")
        with open(self.AXE, encoding="utf-8") as handle:
            self.driver.execute_script(handle.read())
        return self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            axe.run(document, {resultTypes: ["violations"]}).then(
                (results) => done(results.violations.map((v) => v.id + ": " + v.nodes.map((n) => n.target).join(" "))),
                (error) => done(["axe failed: " + error]));
        """)

    # Desktops' and phones' common sizes.
    AXE_SIZES = ((1280, 800), (1366, 768), (1920, 1080), (390, 844), (360, 740))

    def test_axe_finds_no_violation_in_each_state_at_each_size_light_and_dark(self):
        path = self.fixture("axe.bin", numbered(1024))
        other = self.fixture("other.bin", numbered(64))

        def shift_click(slot, index):
            swatch = self.swatch(slot, index)
            self.driver.execute_script("arguments[0].scrollIntoView({block: 'center'})", swatch)
            ActionChains(self.driver).key_down(Keys.SHIFT).click(swatch).key_up(Keys.SHIFT).perform()
            browser.wait_for(lambda: len(self.slot(slot).find_elements(By.CSS_SELECTOR, "[data-in-range]")) > 1,
                             "the range")

        def adjust():
            self.driver.find_element(By.CSS_SELECTOR, "[data-adjust]").click()
            self.move_sliders(60, 80, 110)
            self.assertTrue(self.driver.find_element(By.ID, "adjust").is_displayed())

        def sheet():
            self.focused().send_keys(Keys.ESCAPE)
            self.driver.find_element(By.CSS_SELECTOR, "[data-art-sheet]").click()
            self.assertEqual(self.driver.find_element(By.CSS_SELECTOR, "[data-art-sheet]").get_attribute(
                "aria-pressed"), "true")

        def check_and_vision():
            Select(self.driver.find_element(By.ID, "art-vision")).select_by_visible_text("deutan")
            self.click_in_view(self.driver.find_element(By.CSS_SELECTOR, "#check summary"))
            browser.wait_for(lambda: self.driver.find_elements(By.CSS_SELECTOR, "#check-findings li"), "the findings")

        def way_back():
            self.choose(other)
            self.assertEqual(self.driver.find_element(By.CSS_SELECTOR, "[data-back]").text, "Back to axe.bin")

        # Each state is reached from the one before, in one page load a size and scheme.
        states = (
            ("empty", lambda: None),
            ("a file open, art in its slot", lambda: (self.choose(path), self.choose_art(self.KNIGHT))),
            ("a color of slot 12 selected and changed",
             lambda: (self.click_in_view(self.swatch(12, 3)), self.set_hex("#ff8000"))),
            ("a range of slot 12 selected", lambda: shift_click(12, 9)),
            ("the check open, the art seen as a deutan sees it", check_and_vision),
            ("Adjust open on it", adjust),
            ("the art's sheet shown", sheet),
            ("a way back to the changes listed", way_back),
        )
        try:
            for width, height in self.AXE_SIZES:
                for scheme in ("light", "dark"):
                    self.set_viewport(width, height)
                    self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                        "features": [{"name": "prefers-color-scheme", "value": scheme}]})
                    self.open_page()
                    for state, step in states:
                        step()
                        with self.subTest(size=f"{width} x {height}", scheme=scheme, state=state):
                            self.assertEqual(self.axe_violations(), [])
        finally:
            self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})
            self.clear_viewport()

    def focused(self):
        return self.driver.switch_to.active_element

    def test_every_control_is_reached_by_keyboard_named_for_its_slot_and_ringed(self):
        self.open_page()
        self.choose(self.fixture("keys.bin", numbered(1024)))
        self.swatch(3, 5).click()
        # Tab from the start of the page: each slot's number and one stop
        # for its colors, then the actions on the selected slot, named for
        # it, then the selected color's controls, in the order they show.
        self.driver.find_element(By.TAG_NAME, "h1").click()  # where sequential focus starts
        names = []
        for _ in range(50):
            ActionChains(self.driver).send_keys(Keys.TAB).perform()
            names.append(self.focused().accessible_name)
        self.assertEqual(names[0], "Open a custom-palette file")
        self.assertEqual(names[1:4], ["Slots download as", "Seen as", "Download keys.bin"])
        palette = [name.split(":")[0] for name in names[4:36]]
        self.assertEqual(palette[:8], ["Slot 0", "slot 0, color 0", "Slot 1", "slot 1, color 0",
                                       "Slot 2", "slot 2, color 0", "Slot 3", "slot 3, color 5"])
        self.assertEqual(palette[30:], ["Slot 15", "slot 15, color 0"])
        self.assertEqual(names[36:41], ["Download slot 3", "Import into slot 3", "Paste into slot 3",
                                        "Copy slot 3's colors", "Share slot 3's colors as a link"])
        for name in ("Copy", "Color", "Hex"):
            self.assertIn(name, names[41:])
        # The focused control shows a ring.
        ActionChains(self.driver).send_keys(Keys.TAB).perform()
        self.assertNotEqual(self.driver.execute_script(
            "return getComputedStyle(document.activeElement).outlineStyle"), "none")
        # Revert hides itself: the focus moves to its slot's Download.
        swatch = self.swatch(6, 0)
        swatch.click()
        self.set_hex("#010101")
        revert = self.slot_action(6, "[data-revert]")
        self.assertEqual(revert.accessible_name, "Revert slot 6")
        revert.send_keys(Keys.ENTER)
        self.assertFalse(self.is_changed(6))
        self.assertEqual(self.focused().accessible_name, "Download slot 6")
        # Undo that is no longer possible hands the focus to Redo.
        undo = self.driver.find_element(By.CSS_SELECTOR, "[data-undo]")
        while undo.is_enabled():
            undo.send_keys(Keys.ENTER)
        self.assertEqual(self.focused().accessible_name, "Redo")
        # Every status is announced through the status line.
        self.assertEqual(self.driver.find_element(By.ID, "status").get_attribute("role"), "status")

    def test_the_page_is_one_file_of_at_most_160_kb_that_starts_without_any_other(self):
        self.assertLessEqual(os.path.getsize(PAGE), 160 * 1024)
        self.open_page()
        # Everything it runs came inside it: its scripts and WebAssembly inflated from its own data blocks.
        self.assertEqual(self.driver.execute_script(
            "return performance.getEntriesByType('resource').map((e) => e.name)"), [])
        self.assertEqual(self.driver.execute_script("return typeof createPalconvCore"), "function")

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
