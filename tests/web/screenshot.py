"""Takes the page's screenshots in README.md and docs/page.md, of a real palette file.

    screenshot.py PAGE PALETTE_FILE OUTPUT.png [--import SLOT FILE] [--select SLOT INDEX] [--art PNG]
                  [--quantize] [--adjust] [--vision V] [--sheet] [--check] [--width W] [--height H]

Opens PAGE in headless Chromium with a viewport of W x H CSS px (1280 x 800
unless told), chooses PALETTE_FILE, imports FILE into SLOT through the slot
actions, opens PNG as art, selects color INDEX of SLOT, makes the selected
slot a palette from the art and opens Adjust when asked, shows what viewer V
sees, the sheet of all 16 slots and the check panel when asked, and saves
what the viewport shows: the page is a workspace that fits it.
"""
import argparse
import os
import tempfile

from selenium.webdriver.common.by import By

import browser


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("page")
    parser.add_argument("palette")
    parser.add_argument("output")
    parser.add_argument("--import", dest="imported", nargs=2, metavar=("SLOT", "FILE"))
    parser.add_argument("--select", nargs=2, type=int, metavar=("SLOT", "INDEX"))
    parser.add_argument("--art")
    parser.add_argument("--quantize", action="store_true")
    parser.add_argument("--adjust", action="store_true")
    parser.add_argument("--vision", choices=("normal", "protan", "deutan", "tritan", "value"))
    parser.add_argument("--sheet", action="store_true")
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--width", type=int, default=1280)
    parser.add_argument("--height", type=int, default=800)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="palconv-shot-") as work:
        driver = browser.start(work, os.path.join(work, "profile"))
        try:
            driver.set_window_size(args.width, args.height)
            inner = driver.execute_script("return [innerWidth, innerHeight]")
            driver.set_window_size(2 * args.width - inner[0], 2 * args.height - inner[1])
            browser.open_page(driver, args.page)
            browser.choose(driver, args.palette)
            if args.imported:
                slot, path = args.imported
                driver.find_element(By.CSS_SELECTOR, f'#slots [data-slot="{slot}"] [data-slot-number]').click()
                driver.find_element(By.CSS_SELECTOR, "#slot-actions input[data-import]").send_keys(
                    os.path.abspath(path))
                browser.wait_for(lambda: driver.execute_script(
                    "return document.querySelector(arguments[0]).hasAttribute('data-changed')",
                    f'#slots [data-slot="{slot}"]'), "the import")
            if args.art:
                driver.find_element(By.CSS_SELECTOR, "#art input[data-art-choose]").send_keys(os.path.abspath(args.art))
                browser.wait_for(lambda: driver.execute_script(
                    "return !document.getElementById('art-view').hidden"), "the art")
            if args.select:
                slot, index = args.select
                swatch = driver.find_element(By.CSS_SELECTOR, f'#slots [data-slot="{slot}"] [data-index="{index}"]')
                driver.execute_script("arguments[0].scrollIntoView({block: 'center'})", swatch)
                swatch.click()
            if args.quantize:
                toggle = driver.find_element(By.ID, "art-make-toggle")
                if toggle.is_displayed() and toggle.get_attribute("aria-expanded") == "false":
                    toggle.click()
                driver.find_element(By.CSS_SELECTOR, "[data-art-quantize]").click()
                browser.wait_for(lambda: "mean error" in driver.find_element(By.ID, "status").text, "the palette")
            if args.adjust:
                driver.find_element(By.CSS_SELECTOR, "[data-adjust]").click()
                driver.execute_script("""
                    const slider = document.getElementById("adjust-hue");
                    slider.value = "40";
                    slider.dispatchEvent(new Event("input", {bubbles: true}));""")
            if args.vision:
                driver.execute_script("""
                    const choice = document.getElementById("art-vision");
                    choice.value = arguments[0];
                    choice.dispatchEvent(new Event("change", {bubbles: true}));""", args.vision)
            if args.sheet:
                driver.find_element(By.ID, "art-sheet").click()
            if args.check:
                driver.execute_script("document.getElementById('check').open = true")
                browser.wait_for(lambda: driver.execute_script(
                    "return document.querySelectorAll('#check-findings li').length > 0"), "the check")
            driver.save_screenshot(args.output)
        finally:
            driver.quit()


if __name__ == "__main__":
    main()
