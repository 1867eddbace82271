#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The study's pages of the report's fixture folders, checked by the tools a
reader's would be:

    report_browser_test.py tidy WRITE_STUDY_FOLDERS WOORDREEKS_EXPORT
    report_browser_test.py chromium WRITE_STUDY_FOLDERS WOORDREEKS_EXPORT

tidy: Debian's HTML Tidy finds no error and no warning in any page.

chromium: Debian's headless Chromium, in a network namespace of its own (so
that it has no network to reach), loads each page from its file, driven
over the DevTools protocol on a pipe: it must ask for nothing but the file
and report no error; every chart must have a drawing, and no text may
stand outside its section or its cell, at 1280 px on the screen and at the
width of an A4 page in print; the page is screenshot and printed to PDF.

A missing tool, or no way to make a network namespace, skips the test
(exit status 77) and says why; where CI is set, a missing tool fails it.
"""

import base64
import json
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

FOLDERS = ["healthy", "no-words", "unhealthy", "empty"]
SKIPPED = 77


def skip(reason, tool_missing=True):
    message = f"SKIPPED report_browser: {reason}"
    if tool_missing and os.environ.get("CI") == "true":
        print(f"FAILED: {message} (scripts/install-deps.sh installs it)", file=sys.stderr)
        sys.exit(1)
    print(f"\n!!! {message}\n", file=sys.stderr)
    sys.exit(SKIPPED)


def make_pages(work, writer, export):
    subprocess.run([writer, work], check=True)
    pages = []
    for name in FOLDERS:
        folder = os.path.join(work, name)
        subprocess.run([export, "--report", folder], check=True, capture_output=True)
        pages.append(os.path.join(folder, "woordreeks-rapport.html"))
    return pages


def run_tidy(pages):
    tidy = shutil.which("tidy")
    if tidy is None:
        skip("tidy is not installed")
    failed = False
    for page in pages:
        run = subprocess.run([tidy, "-errors", "-quiet", page], capture_output=True, text=True,
                             check=False)
        if run.returncode != 0 or run.stderr.strip():
            print(f"{page}: tidy exit status {run.returncode}\n{run.stderr}", file=sys.stderr)
            failed = True
        else:
            print(f"{page}: tidy finds nothing")
    return 1 if failed else 0


# What the page looks like as laid out: the drawn marks of each chart, and
# every element that stands outside its section, its chart or its cell.
MEASURE = r"""
(() => {
  const out = {charts: [], overflow: [], scrollWidth: document.documentElement.scrollWidth,
               viewport: window.innerWidth};
  const place = (el) => ({tag: el.tagName, id: el.id || '',
                          text: (el.textContent || '').trim().slice(0, 60)});
  for (const svg of document.querySelectorAll('svg')) {
    let marks = 0;
    for (const mark of svg.querySelectorAll('.mark')) {
      const box = mark.getBBox();
      if (box.width > 0 && box.height > 0) marks++;
    }
    const frame = svg.getBoundingClientRect();
    out.charts.push({id: svg.id, marks: marks, width: frame.width, height: frame.height});
    for (const text of svg.querySelectorAll('text')) {
      const r = text.getBoundingClientRect();
      if (r.left < frame.left - 0.5 || r.right > frame.right + 0.5 ||
          r.top < frame.top - 0.5 || r.bottom > frame.bottom + 0.5) {
        out.overflow.push(Object.assign(place(text), {outside: 'chart ' + svg.id}));
      }
    }
  }
  for (const section of document.querySelectorAll('section')) {
    const s = section.getBoundingClientRect();
    for (const el of section.querySelectorAll('*')) {
      const r = el.getBoundingClientRect();
      if (r.width === 0 && r.height === 0) continue;
      if (r.left < s.left - 0.5 || r.right > s.right + 0.5) {
        out.overflow.push(Object.assign(place(el), {outside: 'section ' + section.id,
                                                    left: r.left, right: r.right}));
      }
    }
    for (const el of section.querySelectorAll('td, th, p, caption, h2, h3, figure')) {
      if (el.scrollWidth > el.clientWidth + 1) {
        out.overflow.push(Object.assign(place(el), {outside: 'its own box',
                                                    scroll: el.scrollWidth,
                                                    client: el.clientWidth}));
      }
    }
  }
  return out;
})()
"""


class Browser:
    """Chromium driven over --remote-debugging-pipe: commands on its fd 3,
    answers and events on its fd 4, each a JSON text ended by a NUL."""

    def __init__(self, chromium, profile):
        to_browser_read, self.to_browser = os.pipe()
        self.from_browser, from_browser_write = os.pipe()
        flags = ["--headless", "--disable-gpu", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--hide-scrollbars", f"--user-data-dir={profile}",
                 "--remote-debugging-pipe"]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")

        def pipes():
            # Out of the way first: either end may itself be fd 3 or 4.
            reading, writing = os.dup(to_browser_read), os.dup(from_browser_write)
            os.dup2(reading, 3)
            os.dup2(writing, 4)

        self.process = subprocess.Popen(
            ["unshare", "--net", "--", chromium, *flags, "about:blank"],
            pass_fds=(3, 4), preexec_fn=pipes,
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self.buffer = b""
        self.next_id = 0
        self.events = []
        self.session = None

    def close(self):
        try:
            self.send("Browser.close", session=False, wait=False)
        except OSError:
            pass
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.to_browser)
        os.close(self.from_browser)

    def receive(self, deadline):
        while b"\0" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("Chromium did not answer in time")
            ready, _, _ = select.select([self.from_browser], [], [], left)
            if ready:
                chunk = os.read(self.from_browser, 1 << 20)
                if not chunk:
                    raise EOFError("Chromium ended: " +
                                   self.process.stderr.read().decode(errors="replace")[-2000:])
                self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def send(self, method, params=None, session=True, wait=True, timeout=60):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        if not wait:
            return None
        deadline = time.monotonic() + timeout
        while True:
            answer = self.receive(deadline)
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise RuntimeError(f"{method}: {answer['error']}")
                return answer["result"]
            self.events.append(answer)

    def wait_for(self, method, timeout=60):
        deadline = time.monotonic() + timeout
        while True:
            for n, event in enumerate(self.events):
                if event.get("method") == method:
                    return self.events.pop(n)
            self.events.append(self.receive(deadline))

    def attach(self):
        targets = self.send("Target.getTargets", session=False)["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.send("Target.attachToTarget",
                                 {"targetId": page["targetId"], "flatten": True},
                                 session=False)["sessionId"]
        for domain in ("Page", "Network", "Runtime", "Log"):
            self.send(f"{domain}.enable")

    def measure(self):
        result = self.send("Runtime.evaluate", {"expression": MEASURE, "returnByValue": True})
        if "exceptionDetails" in result:
            raise RuntimeError(f"measuring failed: {result['exceptionDetails']}")
        return result["result"]["value"]


# An A4 page less the page's margins of 14 mm each side, in CSS pixels.
A4_WIDTH = round((210 - 2 * 14) / 25.4 * 96)


def check_layout(name, layout, where, problems):
    for chart in layout["charts"]:
        if chart["marks"] == 0 or chart["width"] == 0 or chart["height"] == 0:
            problems.append(f"{name} {where}: chart {chart['id']} has no drawing: {chart}")
    for item in layout["overflow"]:
        problems.append(f"{name} {where}: outside {item['outside']}: {item}")
    if layout["scrollWidth"] > layout["viewport"]:
        problems.append(f"{name} {where}: the page is {layout['scrollWidth']} px wide, wider "
                        f"than the window's {layout['viewport']}")


def run_chromium(pages, work):
    chromium = os.environ.get("WOORDREEKS_CHROMIUM") or shutil.which("chromium")
    if chromium is None:
        skip("chromium is not installed (or name it in WOORDREEKS_CHROMIUM)")
    if shutil.which("unshare") is None:
        skip("unshare (util-linux) is not there to take the network away", tool_missing=False)
    probe = subprocess.run(["unshare", "--net", "--", "true"], capture_output=True, text=True,
                           check=False)
    if probe.returncode != 0:
        skip("no network namespace can be made here (unshare --net needs root): "
             + probe.stderr.strip(), tool_missing=False)

    problems = []
    for page in pages:
        name = os.path.basename(os.path.dirname(page))
        profile = tempfile.mkdtemp(prefix="chromium-profile-", dir=work)
        browser = Browser(chromium, profile)
        try:
            browser.attach()
            url = "file://" + os.path.abspath(page)
            browser.send("Emulation.setDeviceMetricsOverride",
                         {"width": 1280, "height": 800, "deviceScaleFactor": 1, "mobile": False})
            browser.send("Page.navigate", {"url": url})
            browser.wait_for("Page.loadEventFired")
            screen = browser.measure()
            shot = browser.send("Page.captureScreenshot",
                                {"format": "png", "captureBeyondViewport": True})
            png = base64.b64decode(shot["data"])
            with open(os.path.join(work, f"{name}.png"), "wb") as f:
                f.write(png)
            browser.send("Emulation.setEmulatedMedia", {"media": "print"})
            browser.send("Emulation.setDeviceMetricsOverride",
                         {"width": A4_WIDTH, "height": 1000, "deviceScaleFactor": 1,
                          "mobile": False})
            printed = browser.measure()
            browser.send("Emulation.setEmulatedMedia", {"media": ""})
            pdf = base64.b64decode(browser.send("Page.printToPDF",
                                                {"preferCSSPageSize": True,
                                                 "printBackground": True})["data"])
            with open(os.path.join(work, f"{name}.pdf"), "wb") as f:
                f.write(pdf)
        finally:
            browser.close()
        shutil.rmtree(profile, ignore_errors=True)

        expected_charts = {"healthy": 8, "no-words": 4, "unhealthy": 8, "empty": 0}[name]
        if len(screen["charts"]) != expected_charts:
            problems.append(f"{name}: {len(screen['charts'])} charts, not {expected_charts}")
        check_layout(name, screen, "at 1280 px", problems)
        check_layout(name, printed, f"in print at {A4_WIDTH} px", problems)
        if not png.startswith(b"\x89PNG") or len(png) < 1000:
            problems.append(f"{name}: no screenshot")
        if not pdf.startswith(b"%PDF") or pdf.count(b"/Type /Page\n") + pdf.count(
                b"/Type /Page/") + pdf.count(b"/Type /Page ") < 1:
            problems.append(f"{name}: no PDF of the page")
        for event in browser.events:
            method = event.get("method")
            params = event.get("params", {})
            if method == "Network.requestWillBeSent" and params["request"]["url"] != url:
                problems.append(f"{name}: asked for {params['request']['url']}")
            if method == "Runtime.exceptionThrown":
                problems.append(f"{name}: {params}")
            if method == "Log.entryAdded" and params["entry"]["level"] == "error":
                problems.append(f"{name}: {params['entry']['text']}")
            if method == "Network.loadingFailed":
                problems.append(f"{name}: loading failed: {params}")
        print(f"{name}: {len(screen['charts'])} charts drawn; screenshot {len(png)} bytes, "
              f"PDF {len(pdf)} bytes")
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


def main():
    mode, writer, export = sys.argv[1:4]
    with tempfile.TemporaryDirectory(prefix="woordreeks-report-browser-") as work:
        pages = make_pages(work, writer, export)
        if mode == "tidy":
            return run_tidy(pages)
        keep = os.environ.get("WOORDREEKS_REPORT_KEEP")
        status = run_chromium(pages, work)
        if keep:
            for name in os.listdir(work):
                if name.endswith((".png", ".pdf")):
                    shutil.copy(os.path.join(work, name), keep)
        return status


if __name__ == "__main__":
    sys.exit(main())
