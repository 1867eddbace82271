#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Holds the lab's two texts in the Windows zip, LEESMIJ.txt (Dutch) and
README.txt (English), and the README's Windows section to the same facts.

    windows_lab_texts_test.py SOURCE_FOLDER

Each fact lists, for each of the three texts, the words that say it there;
a fact missing from one text fails, naming the fact and the text. Words are
looked for with line breaks and runs of blanks taken as one blank, so that
rewrapping a paragraph changes nothing.
"""
import re
import sys
from pathlib import Path

LEESMIJ = "packaging/windows/LEESMIJ.txt"
README_TXT = "packaging/windows/README.txt"
README_MD = "README.md"
SECTION = "### On Windows"

# fact: (LEESMIJ.txt words, README.txt words, README.md section words)
FACTS = {
    "unpack before starting": (
        ["Pak de zip uit", "niet vanuit de zip"],
        ["Unzip", "not from inside the zip"],
        ["Unzip", "not from inside the zip"],
    ),
    "keep the files together, with the platforms and styles folders": (
        ["bij elkaar", '"platforms"', '"styles"'],
        ["together", '"platforms"', '"styles"'],
        ["together", "`platforms`", "`styles`"],
    ),
    "the MSI makes a lab folder": (
        ["(MSI)", "labmap"],
        ["(MSI)", "lab folder"],
        ["(MSI)", "lab folder"],
    ),
    "where the MSI puts the lab folder, and its two Start-menu entries": (
        ["C:\\Users\\Public\\Documents\\Woordreeks", "Openbare documenten", '"Woordreeks-map controleren"'],
        ["C:\\Users\\Public\\Documents\\Woordreeks", "Public Documents", '"Woordreeks-map controleren"'],
        ["`C:\\Users\\Public\\Documents\\Woordreeks`", "Public Documents", '"Woordreeks-map controleren"'],
    ),
    "the three files": (
        ["corword.txt", "vketres.txt", "ketres.txt"],
        ["corword.txt", "vketres.txt", "ketres.txt"],
        ["`corword.txt`", "`vketres.txt`", "`ketres.txt`"],
    ),
    "an empty antwoord.txt keeps the typed words; not one made by a rename": (
        ["antwoord.txt", "type nul > antwoord.txt", "antwoord.txt.txt"],
        ["antwoord.txt", "type nul > antwoord.txt", "antwoord.txt.txt"],
        ["`antwoord.txt`", "`type nul > antwoord.txt`", "`antwoord.txt.txt`"],
    ),
    "they go in the folder the program is started in": (
        ["in de map waarin het gestart wordt"],
        ["in the folder it is started in"],
        ["in the folder it is started in"],
    ),
    "beside Woordreeks.exe, or a shortcut's Start in": (
        ["naast Woordreeks.exe", '"Beginnen in"'],
        ["beside Woordreeks.exe", '"Start in"'],
        ["beside `Woordreeks.exe`", '"Start in"'],
    ),
    "Notepad saves UTF-8 unless ANSI is chosen in Save As": (
        ["Kladblok", "UTF-8", '"Opslaan als"', '"ANSI"'],
        ["Notepad", "UTF-8", '"Save As"', '"ANSI"'],
        ["Notepad", "UTF-8", "Save As", '"ANSI"'],
    ),
    "a fresh vketres.txt for each participant": (
        ["nieuwe vketres.txt"],
        ["new vketres.txt"],
        ["fresh `vketres.txt`"],
    ),
    "check with woordreeks-check.exe before each participant": (
        ["Voor elke deelnemer", "woordreeks-check.exe"],
        ["Before each participant", "woordreeks-check.exe"],
        ["Before each participant", "`woordreeks-check.exe`"],
    ),
    "double-click it, or drag the lab folder onto it": (
        ["dubbelklik erop", "sleep de labmap"],
        ["double-click it", "drag the lab folder"],
        ["double-click it", "drag the lab folder"],
    ),
    "its first line names the folder it looked at": (
        ["eerste regel", "noemt de map"],
        ["first line", "names the folder"],
        ["first line names the folder"],
    ),
    "Ready or NOT READY": (
        ['"Ready"', '"NOT READY"'],
        ['"Ready"', '"NOT READY"'],
        ['"Ready"', '"NOT READY"'],
    ),
    "it asks for Enter before its window closes": (
        ['"Press Enter to close this window."'],
        ['"Press Enter to close this window."'],
        ['"Press Enter to close this window."'],
    ),
    '"I/O error 32.": close the file in Excel, press OPSLAAN again': (
        ['"I/O error 32."', "Excel", "opnieuw op OPSLAAN"],
        ['"I/O error 32."', "Excel", "press OPSLAAN again"],
        ['"I/O error 32."', "Excel", 'press "OPSLAAN" again'],
    ),
    '"File not found.": a file is missing in the folder it was started in': (
        ['"File not found."', "ontbreekt in de map waarin het programma gestart is"],
        ['"File not found."', "missing in the folder the program was started in"],
        ['"File not found."', "missing in the folder the program was started in"],
    ),
    '"File access denied.": clear Read-only': (
        ['"File access denied."', '"Alleen-lezen"'],
        ['"File access denied."', '"Read-only"'],
        ['"File access denied."', '"Read-only"'],
    ),
}

# What the texts quote of the tool's own output, and where the tool says it.
QUOTED = {
    "Press Enter to close this window.": "app/CheckMain.cpp",
    "Checking the folder ": "check/ReportText.cpp",
    "NOT READY": "check/ReportText.cpp",
    "typed words will be kept": "check/Findings.def",
    "To mend: ": "check/ReportText.cpp",
}


def flat(text):
    return re.sub(r"\s+", " ", text)


def windows_section(readme):
    start = readme.find("\n" + SECTION + "\n")
    if start < 0:
        return None
    end = readme.find("\n#", start + len(SECTION) + 2)
    return readme[start : end if end >= 0 else len(readme)]


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    failures = []
    texts = {}
    for name in (LEESMIJ, README_TXT):
        raw = (root / name).read_bytes()
        # Notepad before Windows 10 opens a file without a byte-order mark
        # in the ANSI code page: only ASCII reads the same everywhere.
        bad = sorted({b for b in raw if b > 0x7E or (b < 0x20 and b not in (0x0A, 0x0D))})
        if bad:
            failures.append(f"{name}: holds bytes other than ASCII text: {bad[:5]}")
        texts[name] = flat(raw.decode("ascii", errors="replace"))
    section = windows_section((root / README_MD).read_text(encoding="utf-8"))
    if section is None:
        failures.append(f"{README_MD}: no section '{SECTION}'")
        section = ""
    texts[README_MD + " " + SECTION] = flat(section)
    for fact, words_per_text in FACTS.items():
        for (name, text), words in zip(texts.items(), words_per_text):
            missing = [w for w in words if w not in text]
            if missing:
                failures.append(f"{name}: does not say that {fact} (missing {missing})")
    for quote, source in QUOTED.items():
        if quote not in (root / source).read_text(encoding="utf-8"):
            failures.append(f"{source}: no longer says {quote!r}, which the lab texts quote")
    for failure in failures:
        print(failure, file=sys.stderr)
    if failures:
        return 1
    print(f"the Windows lab texts and the README's Windows section say the same {len(FACTS)} facts")
    return 0


if __name__ == "__main__":
    sys.exit(main())
