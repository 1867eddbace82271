#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The save and woordreeks-check against a real LibreOffice that has
ketres.txt open, started as a user starts it: through its soffice launcher,
which turns its file locking on.

  spreadsheet_hold_test.py SAVE_SHEET_ONCE WOORDREEKS_CHECK

The office runs headless with a profile of its own and is driven through its
UNO bridge (python3-uno): it opens ketres.txt as the comma-separated text a
lab opens, saves its copy over it, and closes it. A visible window needs a
desktop plugin that Debian's libreoffice-calc-nogui leaves out, and the
headless plugin aborts when Calc shows a document in a frame, so the document
is opened without a window; the file calls are those of a window's opening.
While LibreOffice has the file open, the save must fail with "I/O error 32"
and the check must say so; once it has closed the file, the save goes
through. Every step waits for what it needs (the office to answer, a call to
return), never for a time.

Without LibreOffice or its bridge (a package build that has only the build
dependencies) the test skips with exit status 77 and says why, but fails
where CI is set: scripts/install-deps.sh installs both.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIPPED = 77


def missing(what):
    message = ("spreadsheet_hold: %s is not installed (scripts/install-deps.sh installs it)"
               % what)
    if os.environ.get("CI") == "true":
        sys.exit("FAILED " + message)
    sys.stderr.write("\n!!!!!!!!!!\n!!! SKIPPED %s\n!!!!!!!!!!\n\n" % message)
    sys.exit(SKIPPED)


try:
    import uno
    from com.sun.star.beans import PropertyValue
except ImportError:
    missing("LibreOffice's Python bridge (python3-uno)")

SAVE_SHEET_ONCE, CHECK = sys.argv[1], sys.argv[2]

# Only a limit for an office that never answers, not a wait: the test goes
# on as soon as it does.
OFFICE_LIMIT_S = 240

CSV = (("FilterName", "Text - txt - csv (StarCalc)"),
       # Commas, double quotes for text, UTF-8, from line 1.
       ("FilterOptions", "44,34,76,1"))

failures = []


def expect(condition, what):
    print(("ok: " if condition else "FAILED: ") + what, flush=True)
    if not condition:
        failures.append(what)


def props(pairs):
    result = []
    for name, value in pairs:
        prop = PropertyValue()
        prop.Name = name
        prop.Value = value
        result.append(prop)
    return tuple(result)


def kernel_locks(path):
    """The kernel's locks on path, as /proc/locks lists them."""
    st = os.stat(path)
    dev = "%02x:%02x:%d" % (os.major(st.st_dev), os.minor(st.st_dev), st.st_ino)
    with open("/proc/locks") as locks:
        return [line.strip() for line in locks if (" " + dev + " ") in line]


def save(folder):
    run = subprocess.run([SAVE_SHEET_ONCE, "save", folder], capture_output=True, text=True)
    return run.returncode, run.stdout.strip()


def check(folder):
    run = subprocess.run([CHECK, folder], capture_output=True, text=True)
    return run.returncode, run.stdout + run.stderr


def connect(pipe, office):
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", local)
    deadline = time.monotonic() + OFFICE_LIMIT_S
    while True:
        try:
            return resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
        except Exception:  # the office is not listening yet
            if office.poll() is not None:
                sys.exit("LibreOffice ended with status %d before it answered" % office.returncode)
            if time.monotonic() > deadline:
                sys.exit("LibreOffice did not answer within %d s" % OFFICE_LIMIT_S)
            time.sleep(0.1)


def main():
    soffice = shutil.which("soffice")
    if soffice is None:
        missing("LibreOffice Calc (libreoffice-calc-nogui)")
    work = tempfile.mkdtemp(prefix="woordreeks-lo.")
    folder = os.path.join(work, "lab")
    os.mkdir(folder)
    table = os.path.join(folder, "ketres.txt")
    lock_file = os.path.join(folder, ".~lock.ketres.txt#")
    subprocess.run([SAVE_SHEET_ONCE, "prepare", folder], check=True)
    with open(table, "rb") as f:
        table_before = f.read()

    pipe = "woordreeks%d" % os.getpid()
    env = dict(os.environ, HOME=os.path.join(work, "home"))
    office = subprocess.Popen(
        [soffice, "--headless", "--invisible", "--norestore", "--nologo",
         "--accept=pipe,name=%s;urp;" % pipe],
        env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        context = connect(pipe, office)
        desktop = context.ServiceManager.createInstanceWithContext(
            "com.sun.star.frame.Desktop", context)
        url = uno.systemPathToFileUrl(table)

        document = desktop.loadComponentFromURL(url, "_blank", 0,
                                                props(CSV + (("Hidden", True),)))
        expect(document is not None, "LibreOffice opened ketres.txt")
        expect(os.path.exists(lock_file), "LibreOffice made its lock file " + lock_file)
        print("kernel locks on ketres.txt while it is open: %s" % kernel_locks(table))

        status, said = save(folder)
        expect(status == 1 and said == "I/O error 32", "the save fails with I/O error 32: " + said)
        with open(table, "rb") as f:
            expect(f.read() == table_before, "the save left ketres.txt as it was")
        status, said = check(folder)
        expect(status == 1 and "\nketres.txt: error: is open in a spreadsheet:" in said,
               "the check is not ready and says why:\n" + said)

        # The lab saves in the spreadsheet, keeping the text format.
        document.storeAsURL(url, props(CSV + (("Overwrite", True),)))
        print("kernel locks on ketres.txt after LibreOffice saved it: %s" % kernel_locks(table))
        status, said = save(folder)
        expect(status == 1 and said == "I/O error 32",
               "after LibreOffice saved, the save still fails with I/O error 32: " + said)

        document.close(True)
        expect(not os.path.exists(lock_file), "LibreOffice removed its lock file on closing")
        status, said = save(folder)
        expect(status == 0, "once LibreOffice closed the file, the save goes through: " + said)
        with open(table, "rb") as f:
            expect(f.read().endswith(b"P023,21,V,16/12/2024,60,60,60,20,20,20,\r\n"),
                   "the results line is at the end of ketres.txt")
        try:
            desktop.terminate()
        except Exception:  # the bridge goes down with the office
            pass
        office.wait(timeout=OFFICE_LIMIT_S)
    finally:
        if office.poll() is None:
            os.killpg(office.pid, 9)
            office.wait()
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        sys.exit("%d check(s) failed" % len(failures))
    print("all checks passed")


main()
