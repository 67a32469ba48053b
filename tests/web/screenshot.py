"""Takes the README's screenshots of the page, showing a real palette file.

    screenshot.py PAGE PALETTE_FILE OUTPUT.png [SLOT JASC_PAL_FILE]

Opens PAGE in headless Chromium at desktop width, chooses PALETTE_FILE,
imports JASC_PAL_FILE into SLOT when given, and saves the whole page.
"""
import os
import sys
import tempfile

from selenium.webdriver.common.by import By

import browser


def main(page, palette, output, slot=None, imported=None, width=1280, height=900):
    with tempfile.TemporaryDirectory(prefix="palconv-shot-") as work:
        driver = browser.start(work, os.path.join(work, "profile"), int(width), int(height))
        try:
            browser.open_page(driver, page)
            browser.choose(driver, palette)
            if slot is not None:
                driver.find_element(By.CSS_SELECTOR, f'[data-slot="{slot}"] input[data-import]').send_keys(
                    os.path.abspath(imported))
                browser.wait_for(lambda: driver.execute_script(
                    "return document.querySelector(arguments[0]).hasAttribute('data-changed')",
                    f'[data-slot="{slot}"]'), "the import")
            full = driver.execute_script("return document.documentElement.scrollHeight")
            driver.set_window_size(int(width), full + 200)
            driver.save_screenshot(output)
        finally:
            driver.quit()


if __name__ == "__main__":
    if len(sys.argv) not in (4, 6):
        sys.exit(__doc__)
    main(*sys.argv[1:])
