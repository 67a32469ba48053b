"""Headless Chromium for the page's tests, driven through WebDriver.

Runs Debian's chromium and chromedriver without a sandbox (the tests may run
as root) and without any of Chromium's own network traffic, downloading
into a given folder without asking; and, where the machine has them,
WebKitGTK's WebKitWebDriver on a display of its own (Xvfb), for the checks
that another engine must agree on.
"""
import os
import subprocess
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By

CHROMIUM = os.environ.get("PALCONV_CHROMIUM", "/usr/bin/chromium")
CHROMEDRIVER = os.environ.get("PALCONV_CHROMEDRIVER", "/usr/bin/chromedriver")
WEBKIT_DRIVER = os.environ.get("PALCONV_WEBKIT_DRIVER", "/usr/bin/WebKitWebDriver")  # Debian: webkit2gtk-driver
XVFB = os.environ.get("PALCONV_XVFB", "/usr/bin/Xvfb")  # Debian: xvfb


def start(downloads, profile, width=1280, height=900):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for flag in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                 "--disable-quic", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--disable-extensions",
                 f"--user-data-dir={profile}", f"--window-size={width},{height}"):
        options.add_argument(flag)
    options.add_experimental_option("prefs", {
        "download.default_directory": downloads,
        "download.prompt_for_download": False,
        "profile.default_content_setting_values.automatic_downloads": 1,
    })
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
    driver.execute_cdp_cmd("Page.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads})
    return driver


def start_webkit():
    """WebKitGTK, on an Xvfb display of its own: (driver, stop), stop() ending
    both; None when the machine lacks WebKitWebDriver or Xvfb."""
    if not (os.path.exists(WEBKIT_DRIVER) and os.path.exists(XVFB)):
        return None
    read, write = os.pipe()
    xvfb = subprocess.Popen([XVFB, "-displayfd", str(write), "-screen", "0", "1600x1400x24", "-nolisten", "tcp"],
                            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as pipe:
        display = pipe.readline().strip()  # written once the server is ready; empty if it ended
    if not display:
        xvfb.wait()
        raise AssertionError(f"{XVFB} did not start (exit status {xvfb.returncode})")
    # The driver starts its service, and the service the browser, with this
    # process's environment: the display is set in it while they start.
    saved = os.environ.get("DISPLAY")
    os.environ["DISPLAY"] = f":{display}"
    try:
        driver = webdriver.WebKitGTK(executable_path=WEBKIT_DRIVER, options=webdriver.WebKitGTKOptions())
    except Exception:
        xvfb.terminate()
        xvfb.wait()
        raise
    finally:
        if saved is None:
            del os.environ["DISPLAY"]
        else:
            os.environ["DISPLAY"] = saved

    def stop():
        try:
            driver.quit()
        finally:
            xvfb.terminate()
            xvfb.wait()

    return driver, stop


def wait_for(condition, what, timeout=20.0):
    """Polls `condition` until it returns a true value, which it returns."""
    end = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(0.02)


def downloaded(folder, name, timeout=20.0):
    """The bytes of `name` once Chromium has finished downloading it."""
    path = os.path.join(folder, name)

    def finished():
        return os.path.exists(path) and not os.path.exists(path + ".crdownload")

    wait_for(finished, f"the download {name}", timeout)
    with open(path, "rb") as handle:
        data = handle.read()
    os.remove(path)
    return data


def open_page(driver, page):
    """Loads `page` from disk and waits until its core has started. The page
    before it (a test before, in the same browser) is left first, and what
    the browser logged until then is dropped, so that Chromium's log holds
    only what this page logs."""
    driver.get("about:blank")
    if isinstance(driver, webdriver.Chrome):  # WebKit's driver keeps no log
        driver.get_log("browser")
    driver.get("file://" + os.path.abspath(page))
    wait_for(lambda: driver.execute_script("return 'ready' in document.body.dataset"), "the core to load")


def choose(driver, path, shows=True):
    """Chooses the file at `path` in the page's file chooser and, unless
    `shows` is false, waits until the page shows it."""
    driver.find_element(By.ID, "palette-file").send_keys(os.path.abspath(path))
    if shows:
        name = os.path.basename(path)
        wait_for(lambda: driver.execute_script(
            "return document.getElementById('slots').dataset.file === arguments[0]", name), f"{name} to show")


DROP = """
const [selector, files] = arguments;
const transfer = new DataTransfer();
for (const [name, bytes] of files) transfer.items.add(new File([new Uint8Array(bytes)], name));
document.querySelector(selector).dispatchEvent(
    new DragEvent("drop", {dataTransfer: transfer, bubbles: true, cancelable: true}));
"""


def drop(driver, selector, files):
    """Drops `files`, a list of (name, bytes), on the element `selector`."""
    driver.execute_script(DROP, selector, [[name, list(data)] for name, data in files])
