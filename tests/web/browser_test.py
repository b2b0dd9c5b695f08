#!/usr/bin/env python3
"""The phone's page in headless Chromium (Selenium) against the real program in web-only
mode, on 127.0.0.1 only. Usage: browser_test.py PROGRAM PICTURES [unittest arguments]."""
import base64
import http.client
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

PROGRAM = PICTURES = None
CODE_LINE = re.compile(r"rideometrics: phone: (http://\S+) pairing code (\d{6})")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_for(what, timeout, step=0.05):
    """`what()` until it is true, for `timeout` seconds at most."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = what()
        if value:
            return value
        time.sleep(step)
    return what()


class Program:
    """The program in web-only mode in a folder of its own."""

    def __init__(self, folder, port, arguments=("--web-only",)):
        self.folder, self.port = folder, port
        self.errors = open(os.path.join(folder, "stderr.txt"), "w+")
        self.process = subprocess.Popen(
            [PROGRAM, f"--serve=127.0.0.1:{port}", *arguments], cwd=folder,
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=self.errors,
            env={k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")})

    def error_text(self):
        self.errors.flush()
        with open(self.errors.name) as f:
            return f.read()

    def codes(self):
        return [m.group(2) for m in CODE_LINE.finditer(self.error_text())]

    def code_count(self, count, timeout=10):
        return wait_for(lambda: len(self.codes()) >= count, timeout)

    def end(self, timeout=10):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait(10)
        self.errors.close()


def browser(folder):
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for flag in ("--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--window-size=800,1200",
                 f"--user-data-dir={tempfile.mkdtemp(dir=folder)}"):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    # The browser keeps the machine's own clock when the suite runs under a time shifter: it
    # stands for the rider's phone, and Chromium's timers do not survive a preloaded clock.
    own_clock = {k: v for k, v in os.environ.items() if k not in ("LD_PRELOAD", "FAKETIME")}
    service = Service(shutil.which("chromedriver") or "/usr/bin/chromedriver", env=own_clock)
    driver = webdriver.Chrome(service=service, options=options)
    driver.set_page_load_timeout(20)
    driver.set_script_timeout(20)
    return driver


class Phone(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="rideo-web-")
        shutil.copy(PICTURES, os.path.join(self.folder, "spinloge.pic"))
        self.port = free_port()
        self.url = f"http://127.0.0.1:{self.port}/"
        self.drivers = []
        # The first phone is up before the program, so that it sees the title's 3 seconds.
        self.ready = self.phone()
        self.program = Program(self.folder, self.port)
        self.assertTrue(self.program.code_count(1), self.program.error_text())

    def tearDown(self):
        for driver in self.drivers:
            driver.quit()
        self.program.stop()
        shutil.rmtree(self.folder, ignore_errors=True)

    def phone(self):
        if getattr(self, "ready", None):
            driver, self.ready = self.ready, None
            return driver
        driver = browser(self.folder)
        self.drivers.append(driver)
        return driver

    def try_code(self, driver, code):
        driver.get(self.url)
        field = driver.find_element(By.ID, "code")
        field.send_keys(code)
        driver.find_element(By.ID, "pair").click()

    def paired_phone(self, showing=("VERSION 1.0 * AUGUST 1990", "IMPORTANT WARNING")):
        driver = self.phone()
        self.try_code(driver, self.program.codes()[-1])
        self.wait_screen(driver, showing)
        return driver

    def screen(self, driver):
        found = driver.find_elements(By.ID, "screen")
        return found[0].get_attribute("textContent") if found else ""

    def wait_screen(self, driver, texts, timeout=15):
        """Until the page shows the text, or one of the texts."""
        texts = (texts,) if isinstance(texts, str) else texts
        self.assertTrue(wait_for(lambda: any(t in self.screen(driver) for t in texts), timeout),
                        f"none of {texts!r} on the page:\n{self.screen(driver)}")

    def press(self, driver, key):
        driver.find_element(By.CSS_SELECTOR, f'button[data-key="{key}"]').click()

    def to_summary(self, driver):
        self.press(driver, "Enter")
        self.wait_screen(driver, " Select User - ")
        self.press(driver, "1")
        self.press(driver, "Enter")
        self.wait_screen(driver, "SELECTION:")

    def canvas(self, driver):
        return driver.execute_script(
            "return document.getElementById('console').toDataURL('image/png');")

    def upgrade(self, origin, cookie=None):
        """A WebSocket handshake by hand: the status the server answers it with."""
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        headers = {"Upgrade": "websocket", "Connection": "Upgrade", "Sec-WebSocket-Version": "13",
                   "Sec-WebSocket-Key": "dGhlIHNhbXBsZSBub25jZQ=="}
        if origin:
            headers["Origin"] = origin
        if cookie:
            headers["Cookie"] = cookie
        connection.request("GET", "/socket", headers=headers)
        status = connection.getresponse().status
        connection.close()
        return status

    def test_wrong_codes_are_refused_and_five_make_a_new_one(self):
        driver = self.phone()
        first = self.program.codes()[0]
        wrong = "%06d" % ((int(first) + 1) % 1000000)
        for attempt in range(5):
            self.try_code(driver, wrong)
            message = wait_for(lambda: driver.find_elements(By.ID, "message"), 10)
            self.assertTrue(message)
            self.assertIn("Wrong code", message[0].text)
            self.assertEqual(driver.find_elements(By.ID, "screen"), [])
        self.assertTrue(self.program.code_count(2), self.program.error_text())
        self.try_code(driver, first)  # the old code is gone with its tries
        self.assertTrue(wait_for(lambda: driver.find_elements(By.ID, "message"), 10))
        self.assertEqual(driver.find_elements(By.ID, "screen"), [])
        self.try_code(driver, self.program.codes()[-1])
        self.wait_screen(driver, ("VERSION 1.0 * AUGUST 1990", "IMPORTANT WARNING"))
        # A new code after the pairing, for a second phone.
        self.assertTrue(self.program.code_count(3), self.program.error_text())

    def test_sigterm_ends_a_paired_phone_sees_the_title_next_run_and_types_a_name(self):
        driver = self.paired_phone()
        self.program.process.send_signal(signal.SIGTERM)
        self.assertEqual(self.program.end(), 0)
        self.program.stop()
        # Paired once: the next run shows the phone its screen without a code.
        self.program = Program(self.folder, self.port)
        self.assertTrue(self.program.code_count(1), self.program.error_text())
        driver.get(self.url)
        self.wait_screen(driver, "VERSION 1.0 * AUGUST 1990")
        self.to_summary(driver)
        self.press(driver, "E")
        self.press(driver, "Enter")
        self.wait_screen(driver, "EDIT TYPE")
        self.press(driver, "E")
        self.press(driver, "Enter")
        self.wait_screen(driver, "NEW NAME:")
        for text, next_prompt in (("ZOE", "NEW AGE:"), ("40", "NEW LEVEL:"), ("0", "SELECTION:")):
            driver.find_element(By.ID, "text").send_keys(text)
            driver.find_element(By.CSS_SELECTOR, "#typing button").click()
            self.wait_screen(driver, next_prompt)
        self.wait_screen(driver, "ZOE")

    def test_a_ride_moves_the_cyclist_esc_stops_it_and_a_dropped_phone_changes_nothing(self):
        driver = self.paired_phone()
        self.assertTrue(self.program.code_count(2))
        watcher = self.paired_phone("\n")  # a second phone, watching whatever shows
        self.to_summary(driver)
        self.press(driver, "S")
        self.press(driver, "Enter")
        self.wait_screen(watcher, "Prepare to start")
        self.wait_screen(driver, "WARM-UP", timeout=40)
        tones = driver.execute_script("return window.rideoTones.length;")
        self.assertGreater(tones, 0)
        first = self.canvas(driver)
        self.assertTrue(wait_for(lambda: self.canvas(driver) != first, 5))
        # The watcher's socket drops mid-ride; the ride goes on for the other phone.
        watcher.quit()
        self.drivers.remove(watcher)
        moved = self.canvas(driver)
        self.assertTrue(wait_for(lambda: self.canvas(driver) != moved, 5))
        self.assertIn("WARM-UP", self.screen(driver))
        self.press(driver, "Escape")
        self.wait_screen(driver, "SELECTION:", timeout=20)
        self.assertIsNone(self.program.process.poll())

    def test_another_origin_is_refused_and_no_token_is_unauthorised(self):
        driver = self.paired_phone()
        cookie = next(c for c in driver.get_cookies() if c["name"] == "rideo_phone")
        self.assertTrue(cookie["httpOnly"])
        self.assertEqual(cookie.get("sameSite"), "Strict")
        token = f"rideo_phone={cookie['value']}"
        self.assertEqual(self.upgrade("http://evil.example", token), 403)
        self.assertEqual(self.upgrade(f"http://127.0.0.1:{self.port}"), 401)
        self.assertEqual(self.upgrade(f"http://127.0.0.1:{self.port}", "rideo_phone=" + "0" * 32), 401)
        # A client that sends no origin: unpaired it is asked to pair, paired it is still refused.
        self.assertEqual(self.upgrade(None), 401)
        self.assertEqual(self.upgrade(None, token), 403)
        # A page of another origin, in the same browser, gets no socket either.
        other = free_port()
        with open(os.path.join(self.folder, "other.html"), "w") as f:
            f.write(f"""<script>
              window.result = 'waiting';
              const s = new WebSocket('ws://127.0.0.1:{self.port}/socket');
              s.onopen = () => window.result = 'open';
              s.onclose = () => {{ if (window.result === 'waiting') window.result = 'refused'; }};
            </script>""")
        server = subprocess.Popen([sys.executable, "-m", "http.server", str(other), "--bind", "127.0.0.1"],
                                  cwd=self.folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            def loaded():
                try:
                    driver.get(f"http://127.0.0.1:{other}/other.html")
                    return True
                except Exception:
                    return False
            self.assertTrue(wait_for(loaded, 10, 0.2))
            result = wait_for(lambda: driver.execute_script("return window.result;") != "waiting" and
                              driver.execute_script("return window.result;"), 10)
            self.assertEqual(result, "refused")
        finally:
            server.terminate()
            server.wait(10)
        # The ride's program still serves its own page.
        driver.get(self.url)
        self.wait_screen(driver, "IMPORTANT WARNING")

    def send_key(self, driver, name):
        """A key the page has no button for, over a socket of the page's own origin."""
        driver.execute_script(f"""
            const s = new WebSocket('ws://' + location.host + '/socket');
            s.onopen = () => {{ s.send('{name}'); setTimeout(() => s.close(), 200); }};""")

    def shown_link(self, driver):
        """What the QR code on the phone's canvas says, read by ZBar from the canvas twice
        as tall, as the screen shows it."""
        self.wait_screen(driver, "PAIR A PHONE")
        data = self.canvas(driver).split(",", 1)[1]
        shot = os.path.join(self.folder, "canvas.png")
        with open(shot, "wb") as f:
            f.write(base64.b64decode(data))
        subprocess.run(["convert", shot, "-scale", "100%x200%", shot], check=True)
        found = subprocess.run(["zbarimg", "--quiet", "--raw", shot], capture_output=True, text=True)
        self.assertEqual(found.returncode, 0, found.stderr)
        return found.stdout.strip()

    def visit(self, target):
        """A GET without a cookie: the status and whether it set one."""
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        connection.request("GET", target)
        response = connection.getresponse()
        cookie = response.getheader("Set-Cookie") or ""
        body = response.read().decode()
        connection.close()
        return response.status, cookie, body

    def test_the_pairing_pages_link_pairs_once_and_only_the_newest(self):
        driver = self.paired_phone("IMPORTANT WARNING")
        codes = len(self.program.codes())
        self.send_key(driver, "F3")
        first = self.shown_link(driver)
        self.assertTrue(first.startswith(self.url + "?pair="), first)
        self.assertIn(self.program.codes()[-1], self.screen(driver))
        wrong = first[:-1] + ("0" if first[-1] != "0" else "1")
        status, cookie, body = self.visit(wrong[len(self.url) - 1:])
        self.assertEqual((status, cookie), (403, ""))
        self.assertIn('id="code"', body)
        # Any key returns; F3 again makes a new link, and the first serves no more.
        self.press(driver, "Escape")
        self.wait_screen(driver, "IMPORTANT WARNING")
        self.send_key(driver, "F3")
        self.assertTrue(wait_for(lambda: self.shown_link(driver) != first, 10))
        second = self.shown_link(driver)
        self.assertEqual(self.visit(first[len(self.url) - 1:])[:2], (403, ""))
        # A new phone opens the link and has the console, with no code typed.
        phone = self.phone()
        phone.get(second)
        self.wait_screen(phone, "PAIR A PHONE")
        self.assertEqual(phone.execute_script("return location.search;"), "")
        cookie = next(c for c in phone.get_cookies() if c["name"] == "rideo_phone")
        self.assertTrue(cookie["httpOnly"])
        self.assertEqual(cookie.get("sameSite"), "Strict")
        self.assertTrue(self.program.code_count(codes + 1), self.program.error_text())
        # Once only.
        status, cookie, body = self.visit(second[len(self.url) - 1:])
        self.assertEqual((status, cookie), (403, ""))
        self.assertIn("F3", body)

    def test_web_only_ends_on_x_from_the_phone(self):
        driver = self.paired_phone()
        self.to_summary(driver)
        self.press(driver, "X")
        self.press(driver, "Enter")
        self.assertEqual(self.program.end(), 0)
        # The pairing is kept hashed beside the log, for the next run.
        with open(os.path.join(self.folder, "phones")) as f:
            kept = f.read()
        cookie = next(c for c in driver.get_cookies() if c["name"] == "rideo_phone")
        self.assertNotIn(cookie["value"], kept)
        self.assertEqual(len(kept.split()), 1)


class Listening(unittest.TestCase):
    def test_a_port_taken_is_the_reason_and_status_1(self):
        folder = tempfile.mkdtemp(prefix="rideo-web-")
        try:
            with socket.socket() as taken:
                taken.bind(("127.0.0.1", 0))
                taken.listen()
                program = Program(folder, taken.getsockname()[1])
                status = program.end()
                text = program.error_text()
                program.stop()
            self.assertEqual(status, 1)
            self.assertIn("rideometrics: cannot listen on 127.0.0.1:", text)
            self.assertNotIn("pairing code", text)
        finally:
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    PROGRAM, PICTURES = sys.argv[1], sys.argv[2]
    unittest.main(argv=[sys.argv[0], *sys.argv[3:]], verbosity=2)
