#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Holds the lab's two texts in the Windows zip, LEESMIJ.txt (Dutch) and
README.txt (English), and the sections of the guides that say the same to
the same facts.

    windows_lab_texts_test.py SOURCE_FOLDER

Each fact lists, for each of the two texts and for the guide's section that
says it, the words that say it there; a fact missing from one text fails,
naming the fact and the text. Words are looked for with line breaks and runs
of blanks taken as one blank, so that rewrapping a paragraph changes nothing.
"""
import codecs
import re
import sys
from pathlib import Path

LEESMIJ = "packaging/windows/LEESMIJ.txt"
README_TXT = "packaging/windows/README.txt"
# The guides' sections that say what the two texts say: (file, heading).
LAB = ("docs/lab-guide.md", "## On a Windows PC")
LAB_KEY = ("docs/lab-guide.md", "## Before each participant")
LAB_SESSION = ("docs/lab-guide.md", "## The session")
IT = ("docs/it-guide.md", "## Windows: the installer package and the zip")
EXPORT = ("docs/researcher-guide.md", "### `woordreeks-export`: tables for the researcher")
REPORT = ("docs/researcher-guide.md", "## The study at a glance: `woordreeks-export --report`")

# fact: (LEESMIJ.txt words, README.txt words, the guide's section, its words)
FACTS = {
    "unpack before starting": (
        ["Pak de zip uit", "niet vanuit de zip"],
        ["Unzip", "not from inside the zip"],
        IT,
        ["Unzip", "not from inside the zip"],
    ),
    "keep the files together: the program needs the platforms and styles folders, the tools DLLs": (
        ["bij elkaar", '"platforms"', '"styles"', "woordreeks-export.exe hebben ook DLL-bestanden nodig"],
        ["together", '"platforms"', '"styles"', "woordreeks-export.exe need DLL files"],
        LAB,
        ["together", "`platforms`", "`styles`", "`woordreeks-export.exe` need DLLs"],
    ),
    "the silent install and uninstall, and 1603 where a newer version is installed": (
        ["msiexec /i Woordreeks-<versie>-x64.msi /qn", "msiexec /x Woordreeks-<versie>-x64.msi /qn", "/l*v install.log", "1603"],
        ["msiexec /i Woordreeks-<version>-x64.msi /qn", "msiexec /x Woordreeks-<version>-x64.msi /qn", "/l*v install.log", "1603"],
        IT,
        ["msiexec /i Woordreeks-<version>-x64.msi /qn", "msiexec /x Woordreeks-<version>-x64.msi /qn", "`/l*v install.log`", "1603"],
    ),
    "the SmartScreen screen of an unsigned program, and the way past it": (
        ["niet digitaal ondertekend", '"Windows heeft uw pc beschermd"', '"Meer informatie"', '"Toch uitvoeren"'],
        ["not digitally signed", '"Windows protected your PC"', '"More info"', '"Run anyway"'],
        IT,
        ["not digitally signed", '"Windows protected your PC"', '"Windows heeft uw pc beschermd"', '"More info"', '"Run anyway"'],
    ),
    "the examples lie beside the program, in Program Files after the MSI": (
        ['"examples"', "C:\\Program Files\\Woordreeks\\examples", "niet in de labmap"],
        ['"examples"', "C:\\Program Files\\Woordreeks\\examples", "not in the lab folder"],
        LAB,
        ["`examples`", "`C:\\Program Files\\Woordreeks\\examples`", "not in the lab folder"],
    ),
    "the MSI makes a lab folder": (
        ["(MSI)", "labmap"],
        ["(MSI)", "lab folder"],
        IT,
        ["(MSI)", "lab folder"],
    ),
    "where the MSI puts the lab folder, and its three Start-menu entries": (
        ["C:\\Users\\Public\\Documents\\Woordreeks", "Openbare documenten", '"Woordreeks-map controleren"',
         '"Woordreeks-resultaten"'],
        ["C:\\Users\\Public\\Documents\\Woordreeks", "Public Documents", '"Woordreeks-map controleren"',
         '"Woordreeks-resultaten"'],
        LAB,
        ["`C:\\Users\\Public\\Documents\\Woordreeks`", "Public Documents", '"Woordreeks-map controleren"',
         '"Woordreeks-resultaten"'],
    ),
    "the three files": (
        ["corword.txt", "vketres.txt", "ketres.txt"],
        ["corword.txt", "vketres.txt", "ketres.txt"],
        LAB,
        ["`corword.txt`", "`vketres.txt`", "`ketres.txt`"],
    ),
    "the key holds one word per line": (
        ["de 60 woorden, één per regel"],
        ["the 60 words, one per line"],
        LAB_KEY,
        ["the 60 words as they were shown, one per line"],
    ),
    "only a to z are made capitals: an accented capital in the key must be typed": (
        ["alleen de letters a tot z", "(CAFÉ, RUÏNE)", "(CAFé)", "café en Café", "waarschuwt"],
        ["only their letters a to z", "(CAFÉ, RUÏNE)", "(CAFé)", "café and Café", "warns"],
        LAB_KEY,
        ["Only `a` to `z` are made capitals", "(`CAFÉ`, `RUÏNE`)", "(`CAFé`)", "`café` and `Café`", "warns"],
    ),
    "an empty antwoord.txt keeps the typed words; not one made by a rename": (
        ["antwoord.txt", "type nul > antwoord.txt", "antwoord.txt.txt"],
        ["antwoord.txt", "type nul > antwoord.txt", "antwoord.txt.txt"],
        LAB,
        ["`antwoord.txt`", "`type nul > antwoord.txt`", "`antwoord.txt.txt`"],
    ),
    "they go in the folder the program is started in": (
        ["in de map waarin het gestart wordt"],
        ["in the folder it is started in"],
        LAB,
        ["in the folder it is started in"],
    ),
    "beside Woordreeks.exe, or a shortcut's Start in": (
        ["naast Woordreeks.exe", '"Beginnen in"'],
        ["beside Woordreeks.exe", '"Start in"'],
        LAB,
        ["beside `Woordreeks.exe`", '"Start in"'],
    ),
    "Notepad saves UTF-8 unless ANSI is chosen in Save As": (
        ["Kladblok", "UTF-8", '"Opslaan als"', '"ANSI"'],
        ["Notepad", "UTF-8", '"Save As"', '"ANSI"'],
        LAB,
        ["Notepad", "UTF-8", "Save As", '"ANSI"'],
    ),
    "a fresh vketres.txt for each participant": (
        ["nieuwe vketres.txt"],
        ["new vketres.txt"],
        LAB,
        ["fresh `vketres.txt`"],
    ),
    "check with woordreeks-check.exe before each participant": (
        ["Voor elke deelnemer", "woordreeks-check.exe"],
        ["Before each participant", "woordreeks-check.exe"],
        LAB,
        ["Before each participant", "`woordreeks-check.exe`"],
    ),
    "double-click it, or drag the lab folder onto it": (
        ["dubbelklik erop", "sleep de labmap"],
        ["double-click it", "drag the lab folder"],
        LAB,
        ["double-click it", "drag the lab folder"],
    ),
    "its first line names the folder it looked at": (
        ["eerste regel", "noemt de map"],
        ["first line", "names the folder"],
        LAB,
        ["first line names the folder"],
    ),
    "Ready or NOT READY": (
        ['"Ready"', '"NOT READY"'],
        ['"Ready"', '"NOT READY"'],
        LAB,
        ['"Ready"', '"NOT READY"'],
    ),
    "it asks for Enter before its window closes": (
        ['"Press Enter to close this window."'],
        ['"Press Enter to close this window."'],
        LAB,
        ['"Press Enter to close this window."'],
    ),
    '"I/O error 32.": close the file in Excel, press OPSLAAN again': (
        ['"I/O error 32."', "Excel", "opnieuw op OPSLAAN"],
        ['"I/O error 32."', "Excel", "press OPSLAAN again"],
        LAB,
        ['"I/O error 32."', "Excel", 'press "OPSLAAN" again'],
    ),
    '"File not found.": a file is missing in the folder it was started in': (
        ['"File not found."', "ontbreekt in de map waarin het programma gestart is"],
        ['"File not found."', "missing in the folder the program was started in"],
        LAB,
        ['"File not found."', "missing in the folder the program was started in"],
    ),
    "woordreeks-export.exe makes a table of antwoord.txt, written to a file": (
        ["woordreeks-export.exe", '"C:\\Program Files\\Woordreeks\\woordreeks-export.exe" -o lang.csv antwoord.txt', "--per-sheet"],
        ["woordreeks-export.exe", '"C:\\Program Files\\Woordreeks\\woordreeks-export.exe" -o long.csv antwoord.txt', "--per-sheet"],
        EXPORT,
        ["`woordreeks-export.exe`", '`"C:\\Program Files\\Woordreeks\\woordreeks-export.exe" -o long.csv antwoord.txt`', "--per-sheet"],
    ),
    "a spreadsheet takes =, +, - or @ for a formula: import as text, as the guide beside the programs says": (
        ["=, +, - of @", "als tekst", '"Opening a table in a spreadsheet"', "researcher-guide.md, naast woordreeks-export.exe"],
        ["=, +, - or @", "as text", '"Opening a table in a spreadsheet"', "researcher-guide.md, beside woordreeks-export.exe"],
        EXPORT,
        ["`researcher-guide.md` beside it", "[Opening a table in a spreadsheet]"],
    ),
    "the Start-menu entry Woordreeks-resultaten makes the study's page and opens it": (
        ['"Woordreeks-resultaten"', "woordreeks-rapport.html", "woordreeks-export.exe --report --open"],
        ['"Woordreeks-resultaten"', "woordreeks-rapport.html", "woordreeks-export.exe --report --open"],
        REPORT,
        ['"Woordreeks-resultaten"', "`woordreeks-rapport.html`", "`woordreeks-export.exe --report --open`"],
    ),
    "a successful save closes the program without a message": (
        ["Na het opslaan sluit het programma zich zonder melding"],
        ["After a successful save the program closes without a message"],
        LAB_SESSION,
        ["A successful save closes the program with no message"],
    ),
    '"File access denied.": clear Read-only': (
        ['"File access denied."', "Er mag niet naar het bestand geschreven worden", '"Alleen-lezen"'],
        ['"File access denied."', '"Read-only"'],
        LAB,
        ['"File access denied."', '"Read-only"'],
    ),
}

# What the texts quote of the tool's own output, and where the tool says it.
QUOTED = {
    "Press Enter to close this window.": "app/CheckMain.cpp",
    "Checking the folder ": "check/Findings.def",
    "NOT READY": "check/Findings.def",
    "typed words will be kept": "check/Findings.def",
    "To mend: ": "check/Findings.def",
}


def flat(text):
    return re.sub(r"\s+", " ", text)


def section_text(root, where):
    """The section under the heading, up to the next heading of its level or
    above; None when the file has no such heading."""
    name, heading = where
    level = len(heading) - len(heading.lstrip("#"))
    lines = (root / name).read_text(encoding="utf-8").splitlines()
    if heading not in lines:
        return None
    start = lines.index(heading) + 1
    end = start
    while end < len(lines) and not re.match(r"#{1,%d} " % level, lines[end]):
        end += 1
    return "\n".join(lines[start:end])


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    failures = []
    texts = {}
    for name in (LEESMIJ, README_TXT):
        raw = (root / name).read_bytes()
        # Notepad before Windows 10 opens a file without a byte-order mark
        # in the ANSI code page, so an accented letter reads right on every
        # Windows only in UTF-8 behind a byte-order mark.
        if not raw.startswith(codecs.BOM_UTF8):
            failures.append(f"{name}: does not begin with a UTF-8 byte-order mark")
        try:
            text = raw.removeprefix(codecs.BOM_UTF8).decode("utf-8")
        except UnicodeDecodeError as error:
            failures.append(f"{name}: is not UTF-8 text: {error}")
            text = raw.decode("utf-8", errors="replace")
        controls = sorted({c for c in text if ord(c) < 0x20 and c not in "\n\r"})
        if controls or "\ufeff" in text:
            failures.append(f"{name}: holds control characters or a second byte-order mark")
        texts[name] = flat(text)
    sections = {}
    for where in dict.fromkeys(fact[2] for fact in FACTS.values()):
        section = section_text(root, where)
        if section is None:
            failures.append(f"{where[0]}: no section '{where[1]}'")
            section = ""
        sections[where] = flat(section)
    for fact, (leesmij, readme, where, guide) in FACTS.items():
        for name, text, words in (
            (LEESMIJ, texts[LEESMIJ], leesmij),
            (README_TXT, texts[README_TXT], readme),
            (f"{where[0]} '{where[1]}'", sections[where], guide),
        ):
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
    print(f"the Windows lab texts and the guides say the same {len(FACTS)} facts")
    return 0


if __name__ == "__main__":
    sys.exit(main())
