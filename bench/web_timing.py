"""Times the web page on a 1 KiB and a 6 GiB sparse custom-palette file, in
headless Chromium, over several runs: from choosing the file to seeing its
slots, the round trip: importing a palette into slot 15 and assembling the
whole new file for download, and an edit: from a color picker's change to
the swatch and its slot's state shown.

    bench/web_timing.py [PAGE] [RUNS]     (defaults: build/web/palconv.html, 5)

The times are taken inside the page (performance.now): from the file
input's change event to the moment #slots names the file; from the import
input's change event to the slot showing the change; the making of the
new file's Blob from the changed first bytes and a slice of the original;
and, for an edit, from the picker's input event to the end of its handler
(the swatch and the slot's data-changed set), to the next animation frame
(when the browser paints it; the input comes at another point of the frame
each time, as a person's does, so this is at least the wait for the
frame), and the main thread's work for it: the handler and the rendering of
that frame. The same edit is timed again with 512 x 512 indexed art open in
the art panel, drawn anew in the edited slot's colors by the same handler,
and so is an adjustment with that art open: Adjust's hue slider moving
over the whole slot, each input giving 16 new colors and the art drawn in
them.

Then edit to frame with art of each size open, in one slot and in the sheet
(art up to 1024 x 1024 makes one): 512 x 512, 1024 x 1024 and 4096 x 4096
indexed art, and 1024 x 1024 RGB art drawn in slot 0's colors, each pixel
showing one of the 16 colors in blocks of 8 x 8; the picker edits color 5
of slot 3, the slot shown. Edit to frame runs from the picker's input event
to the end of the next frame's rendering on the main thread (the task after
its animation frame), when the edit is painted.
"""
import os
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))

from PIL import Image  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support.ui import Select  # noqa: E402

import browser  # noqa: E402

ROUND_TRIP = """
const slot = document.querySelector('[data-slot="15"]');
window.timing = {};
document.getElementById("slot-import").addEventListener("change", () => { timing.start = performance.now(); }, true);
new MutationObserver(() => { timing.shown = performance.now(); })
    .observe(slot, {attributes: true, attributeFilter: ["data-changed"]});
"""

ASSEMBLE = """
const start = performance.now();
const blob = palconvTiming.wholeFile();
return [performance.now() - start, blob.size];
"""

EDITS = """
const [kind, done] = arguments;
const control = kind === "hue" ? document.querySelector("#adjust input[name=hue]")
    : document.querySelector("#selection input[type=color]");
const swatch = document.querySelector('[data-slot="3"] [data-index="5"]');
const slot = swatch.closest("[data-slot]");
const times = [];
// Each edit comes at another point of the frame (0 to 15 ms after one
// starts), as a person's input does; its next frame is timed, and so is the
// main thread's work for it: the handler, then the frame's rendering (from
// the frame's start to the task after it).
function edit(i) {
  if (i === 60) { done(times); return; }
  requestAnimationFrame(() => setTimeout(() => {
    const value = kind === "hue" ? String(((i * 37) % 360) - 179)
        : "#" + ((i * 37) % 256).toString(16).padStart(2, "0") + "4080";
    const start = performance.now();
    control.value = value;
    control.dispatchEvent(new Event("input", {bubbles: true}));
    const handled = performance.now();
    // The picker's edit marks its slot changed; the hue slider shows its turn.
    const shown = kind === "hue" ? document.getElementById("adjust-hue-value").value.endsWith(`${Math.abs(value)}°`)
        : slot.hasAttribute("data-changed");
    if (swatch.style.backgroundColor === "" || !shown) { done(null); return; }
    requestAnimationFrame(() => {
      const frame = performance.now();
      setTimeout(() => {
        const rendered = performance.now();
        times.push([handled - start, frame - start, handled - start + rendered - frame, rendered - start]);
        edit(i + 1);
      }, 0);
    });
  }, (i * 7) % 16));
}
edit(0);
"""

WATCH = """
window.timing = {};
document.getElementById("palette-file").addEventListener("change", () => { timing.start = performance.now(); }, true);
new MutationObserver(() => { timing.shown = performance.now(); })
    .observe(document.getElementById("slots"), {attributes: true, attributeFilter: ["data-file"]});
"""


# The art edited to frame: (label, side, indexed), each in one slot and, when
# it makes one, in the sheet.
ART_SIZES = (("512 x 512 indexed", 512, True), ("1024 x 1024 indexed", 1024, True),
             ("4096 x 4096 indexed", 4096, True), ("1024 x 1024 RGB", 1024, False))
SHEET_LARGEST_SIDE = 1024


def blocks_art(path, side, colors=None):
    """Art of `side` x `side` pixels, index (x / 8 + y / 8) mod 16 a pixel:
    indexed, or RGB in `colors` (16 RGB triples)."""
    rows = [bytes((x // 8 + band) % 16 for x in range(side)) for band in range(16)]
    image = Image.frombytes("P", (side, side), b"".join(rows[(y // 8) % 16] for y in range(side)))
    # A palette of all 16 entries (a gray each when indexed): Pillow writes
    # only those it is given.
    image.putpalette([channel for color in colors or [(i * 17,) * 3 for i in range(16)] for channel in color])
    (image if colors is None else image.convert("RGB")).save(path)


def edits_with_art(driver, page, palette_file, art, indexed, sheet):
    """The picker's edits of slot 3 with `art` open, in slot 3 or the sheet."""
    browser.open_page(driver, page)
    driver.find_element(By.ID, "palette-file").send_keys(palette_file)
    browser.wait_for(lambda: driver.execute_script(
        "return document.getElementById('slots').dataset.file !== undefined"), "the slots")
    driver.find_element(By.CSS_SELECTOR, "#art input[data-art-choose]").send_keys(art)
    side = Image.open(art).width
    browser.wait_for(lambda: driver.execute_script(
        "return document.getElementById('art-view').width === arguments[0]", side), "the art")
    if not indexed:
        Select(driver.find_element(By.ID, "art-from")).select_by_value("0")
    # Clicked from the page's script: large art may lie over the controls.
    driver.execute_script('document.querySelector(\'[data-slot="3"] [data-index="5"]\').click()')
    if sheet:
        driver.execute_script('document.querySelector("[data-art-sheet]").click()')
        browser.wait_for(lambda: driver.execute_script(
            "return document.getElementById('art-view').width === arguments[0]", side * 4 + 3), "the sheet")
    measured = driver.execute_async_script(EDITS, "picker")
    assert measured, "the edit did not show"
    return measured


def main(page="build/web/palconv.html", runs=5):
    with tempfile.TemporaryDirectory(prefix="palconv-timing-") as work:
        palette = os.path.join(work, "edited.pal")
        with open(palette, "w", encoding="ascii") as handle:
            handle.write("JASC-PAL\n0100\n16\n" + "".join(f"{i} {i} {i}\n" for i in range(16)))
        files = []
        for label, size in (("1 KiB", 1024), ("6 GiB", 6 << 30)):
            path = os.path.join(work, f"{size}.bin")
            with open(path, "wb") as handle:
                handle.write(bytes(range(256)) * 4)
                handle.truncate(size)
            files.append((label, path))
        # For the art, a file of many hues: byte i is (i * 7 + 1) mod 256.
        colorful = os.path.join(work, "colorful.bin")
        with open(colorful, "wb") as handle:
            colorful_bytes = bytes((i * 7 + 1) % 256 for i in range(1024))
            handle.write(colorful_bytes)
        art = os.path.join(work, "art.png")
        blocks_art(art, 512)
        slot0 = [(colorful_bytes[i * 4 + 2], colorful_bytes[i * 4 + 1], colorful_bytes[i * 4]) for i in range(16)]
        sized = {}
        for label, side, indexed in ART_SIZES:
            sized[label] = os.path.join(work, f"art {label}.png")
            blocks_art(sized[label], side, None if indexed else slot0)
        driver = browser.start(work, os.path.join(work, "profile"))
        driver.set_script_timeout(600)  # 60 edits of the sheet may take half a minute before any is fast
        times = {label: [] for label, _ in files}
        trips = {label: [] for label, _ in files}
        edits = []
        art_edits = []
        adjusts = []
        to_frame = {}
        try:
            for _ in range(int(runs)):
                for label, path in files:
                    browser.open_page(driver, page)
                    driver.execute_script(WATCH)
                    driver.find_element(By.ID, "palette-file").send_keys(path)
                    times[label].append(browser.wait_for(lambda: driver.execute_script(
                        "return timing.shown && timing.shown - timing.start"), "the slots"))
                    driver.execute_script(ROUND_TRIP)
                    # Slot 15 selected by its number, the import control of the slot's actions takes the file.
                    driver.execute_script('document.querySelector(\'[data-slot="15"] [data-slot-number]\').click()')
                    driver.find_element(By.ID, "slot-import").send_keys(palette)
                    imported = browser.wait_for(lambda: driver.execute_script(
                        "return timing.shown && timing.shown - timing.start"), "the import")
                    assembled, size = driver.execute_script(ASSEMBLE)
                    assert size == os.path.getsize(path), (size, path)
                    trips[label].append(imported + assembled)
                    driver.find_element(By.CSS_SELECTOR, '[data-slot="3"] [data-index="5"]').click()
                    measured = driver.execute_async_script(EDITS, "picker")
                    assert measured, "the edit did not show"
                    edits.extend(measured)
                browser.open_page(driver, page)
                driver.find_element(By.ID, "palette-file").send_keys(colorful)
                browser.wait_for(lambda: driver.execute_script(
                    "return document.getElementById('slots').dataset.file !== undefined"), "the slots")
                driver.find_element(By.CSS_SELECTOR, "#art input[data-art-choose]").send_keys(art)
                browser.wait_for(lambda: driver.execute_script(
                    "return document.getElementById('art-view').width === 512"), "the art")
                driver.find_element(By.CSS_SELECTOR, '[data-slot="3"] [data-index="5"]').click()
                measured = driver.execute_async_script(EDITS, "picker")
                assert measured, "the edit did not show"
                art_edits.extend(measured)
                driver.find_element(By.CSS_SELECTOR, "[data-adjust]").click()
                measured = driver.execute_async_script(EDITS, "hue")
                assert measured, "the adjustment did not show"
                adjusts.extend(measured)
                driver.find_element(By.CSS_SELECTOR, "[data-adjust-apply]").click()
                for label, side, indexed in ART_SIZES:
                    for sheet in (False, True) if side <= SHEET_LARGEST_SIDE else (False,):
                        to_frame.setdefault((label, sheet), []).extend(
                            edits_with_art(driver, page, colorful, sized[label], indexed, sheet))
        finally:
            driver.quit()
    medians = {label: statistics.median(values) for label, values in times.items()}
    for label, values in times.items():
        print(f"{label} file, choose to slots shown: median {medians[label]:.1f} ms "
              f"(min {min(values):.1f}, max {max(values):.1f}) over {len(values)} runs")
    print(f"ratio 6 GiB / 1 KiB: {medians['6 GiB'] / medians['1 KiB']:.2f}")
    trip_medians = {label: statistics.median(values) for label, values in trips.items()}
    for label, values in trips.items():
        print(f"{label} file, import into slot 15 and assemble the new file: median {trip_medians[label]:.1f} ms "
              f"(min {min(values):.1f}, max {max(values):.1f})")
    print(f"ratio 6 GiB / 1 KiB: {trip_medians['6 GiB'] / trip_medians['1 KiB']:.2f}")
    def spread(values):
        values = sorted(values)
        p95 = values[min(len(values) - 1, round(0.95 * (len(values) - 1)))]
        return f"median {statistics.median(values):.2f} ms, p95 {p95:.2f}, max {values[-1]:.2f}"

    print(f"picker edit over {len(edits)} edits: input event to swatch and slot state set: "
          f"{spread(h for h, _, _, _ in edits)}")
    print(f"  input event to the next frame: {spread(f for _, f, _, _ in edits)}")
    print(f"  main-thread work, handler and the frame's rendering: {spread(w for _, _, w, _ in edits)}")
    print(f"picker edit with 512 x 512 art open, over {len(art_edits)} edits: input event to swatch, slot and art "
          f"drawn: {spread(h for h, _, _, _ in art_edits)}")
    print(f"  input event to the next frame: {spread(f for _, f, _, _ in art_edits)}")
    print(f"  main-thread work, handler and the frame's rendering: {spread(w for _, _, w, _ in art_edits)}")
    print(f"adjust, the hue slider over a whole slot with 512 x 512 art open, over {len(adjusts)} inputs: "
          f"input event to swatches, slot and art drawn: {spread(h for h, _, _, _ in adjusts)}")
    print(f"  input event to the next frame: {spread(f for _, f, _, _ in adjusts)}")
    print(f"  main-thread work, handler and the frame's rendering: {spread(w for _, _, w, _ in adjusts)}")
    print("edit to frame, the picker's input event to the next frame rendered, with art open:")
    for (label, sheet), values in to_frame.items():
        print(f"  {label}, {'the sheet' if sheet else 'one slot'}, over {len(values)} edits: "
              f"{spread(e for _, _, _, e in values)}; main-thread work {spread(w for _, _, w, _ in values)}")


if __name__ == "__main__":
    main(*sys.argv[1:])
