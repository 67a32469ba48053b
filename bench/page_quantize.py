"""Times a palette made from a photograph on the web page, in headless
Chromium: scikit-image's astronaut scaled to 512 x 512 (RGB, 8 bits a
channel), made into 16 colors.

    bench/page_quantize.py [PAGE] [RUNS]     (defaults: build/web/palconv.html, 9)

Two times, medians over RUNS, taken inside the page (performance.now): the
core's palette alone from the PNG's bytes (copying them in, checking and
decoding the PNG, the palette and its figure: palconvTiming.quantize), and
the whole of the art panel's Palette button, from its click to the end of
its handler (the palette, the slot's new colors shown, the art indexed to
them and drawn), after the example file and the photograph are opened.
"""
import os
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))

from PIL import Image  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from skimage import data  # noqa: E402

import browser  # noqa: E402

CORE = """
const [bytes] = arguments;
const png = new Uint8Array(bytes);
const start = performance.now();
const made = palconvTiming.quantize(png);
return [performance.now() - start, made.ok, made.meanError];
"""

CLICK = """
const start = performance.now();
document.querySelector("[data-art-quantize]").click();
const time = performance.now() - start;
document.querySelector("[data-undo]").click();
return time;
"""


def main(page="build/web/palconv.html", runs=9):
    runs = int(runs)
    work = tempfile.mkdtemp(prefix="palconv-quantize-")
    photo = os.path.join(work, "astronaut.png")
    Image.fromarray(data.astronaut()).resize((512, 512), Image.LANCZOS).save(photo)
    with open(photo, "rb") as handle:
        png = list(handle.read())
    driver = browser.start(work, os.path.join(work, "profile"))
    try:
        browser.open_page(driver, page)
        driver.find_element(By.CSS_SELECTOR, "[data-example]").click()
        browser.wait_for(lambda: "knight.png" in driver.find_element(By.ID, "art-status").text, "the example")
        driver.find_element(By.CSS_SELECTOR, "#art input[type=file][data-art-choose]").send_keys(photo)
        browser.wait_for(lambda: "astronaut.png" in driver.find_element(By.ID, "art-status").text, "the photograph")
        core = [driver.execute_script(CORE, png) for _ in range(runs)]
        assert all(ok for _, ok, _ in core), "the palette was not made"
        clicks = [driver.execute_script(CLICK) for _ in range(runs)]
    finally:
        driver.quit()
    print("core, in order:", " ".join(f"{t:.0f}" for t, _, _ in core), file=sys.stderr)
    print(f"astronaut 512 x 512, 16 colors, mean error {core[0][2]:.2f}: the core's palette from the PNG, median "
          f"{statistics.median(t for t, _, _ in core):.1f} ms (min {min(t for t, _, _ in core):.1f}, max "
          f"{max(t for t, _, _ in core):.1f}); the Palette button's handler, median {statistics.median(clicks):.1f} ms "
          f"(min {min(clicks):.1f}, max {max(clicks):.1f}), over {runs} runs")


if __name__ == "__main__":
    main(*sys.argv[1:])
