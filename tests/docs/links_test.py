#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the links of the README and the guides under docs/.

    links_test.py SOURCE_FOLDER
    links_test.py --self-test

Every relative link and image of README.md and docs/*.md must name a file or
folder that exists, and an anchor (#...) must name a heading of the Markdown
file it points into, as GitHub makes anchors of headings. Every docs/*.md
opens with a list of contents under "## Contents", which links each of its
"##" headings (and may link "###" ones) in the order they come; a section
added without its line there fails. Links inside code blocks and code spans
are text, not links.

--self-test runs the checker on small folders of its own, each with one
fault, and fails unless it finds exactly that fault.
"""
import re
import sys
import tempfile
from pathlib import Path

FENCE = re.compile(r"^\s*(```|~~~)")
HEADING = re.compile(r"^(#{1,6})\s+(.*?)\s*#*\s*$")
CODE_SPAN = re.compile(r"`[^`]*`")
LINK = re.compile(r"!?\[((?:[^\]\\]|\\.)*)\]\(\s*<?([^)\s>]*)>?(?:\s+\"[^\"]*\")?\s*\)")
SCHEME = re.compile(r"^[a-zA-Z][a-zA-Z0-9+.-]*:")
CONTENTS = "Contents"


def prose_lines(text):
    """The lines outside fenced code blocks, with their numbers from 1."""
    inside = False
    for number, line in enumerate(text.splitlines(), 1):
        if FENCE.match(line):
            inside = not inside
            continue
        if not inside:
            yield number, line


def slug(heading):
    """GitHub's anchor of a heading: the text as rendered, in small letters,
    without punctuation, each blank a hyphen."""
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", heading)
    text = text.replace("`", "")
    text = "".join(c for c in text.lower() if c.isalnum() or c in " -_")
    return text.replace(" ", "-")


def headings(text):
    """(level, anchor, line number) of each heading, duplicates numbered as
    GitHub numbers them (name, name-1, name-2)."""
    seen = {}
    result = []
    for number, line in prose_lines(text):
        match = HEADING.match(line)
        if not match:
            continue
        base = slug(match.group(2))
        count = seen.get(base, 0)
        seen[base] = count + 1
        result.append((len(match.group(1)), base if count == 0 else f"{base}-{count}", number))
    return result


def links(text):
    """(line number, target) of each link and image outside code. A link's
    text may run over a line break, so each paragraph is read as one line;
    the number is that of the paragraph's first line."""
    paragraph = []

    def found():
        joined = " ".join(line for _, line in paragraph)
        for match in LINK.finditer(CODE_SPAN.sub("code", joined)):
            yield paragraph[0][0], match.group(2)

    for number, line in prose_lines(text):
        if not line.strip() or HEADING.match(line):
            yield from found()
            paragraph = []
            if line.strip():
                paragraph = [(number, line)]
                yield from found()
                paragraph = []
            continue
        paragraph.append((number, line))
    yield from found()


def check_links(root, path, anchors_of):
    failures = []
    text = path.read_text(encoding="utf-8")
    name = path.relative_to(root).as_posix()
    for number, target in links(text):
        if SCHEME.match(target):
            continue
        file_part, _, anchor = target.partition("#")
        where = f"{name} line {number}: link '{target}'"
        destination = (path.parent / file_part).resolve() if file_part else path.resolve()
        if not destination.is_relative_to(root.resolve()):
            failures.append(f"{where}: points outside the source folder")
            continue
        if not destination.exists():
            failures.append(f"{where}: no file {file_part}")
            continue
        if anchor:
            if destination.suffix != ".md":
                failures.append(f"{where}: an anchor into a file that is not Markdown")
            elif anchor not in anchors_of(destination):
                failures.append(f"{where}: no heading with the anchor #{anchor} in {destination.name}")
    return failures


def check_contents(root, path):
    """The list under "## Contents" links every "##" heading after it, in order."""
    text = path.read_text(encoding="utf-8")
    name = path.relative_to(root).as_posix()
    found = headings(text)
    start = next((i for i, (level, anchor, _) in enumerate(found) if level == 2 and anchor == slug(CONTENTS)), None)
    if start is None:
        return [f"{name}: no '## {CONTENTS}' list"]
    after = found[start + 1 :]
    end_line = after[0][2] if after else None
    listed = [
        target[1:]
        for number, target in links(text)
        if found[start][2] < number and (end_line is None or number < end_line) and target.startswith("#")
    ]
    order = [anchor for _, anchor, _ in after]
    failures = []
    for level, anchor, number in after:
        if level == 2 and anchor not in listed:
            failures.append(f"{name} line {number}: the section #{anchor} is not in its contents")
    positions = [order.index(anchor) for anchor in listed if anchor in order]
    if positions != sorted(positions):
        failures.append(f"{name}: the contents do not list the sections in their order")
    return failures


def check(root):
    root = Path(root)
    cache = {}

    def anchors_of(path):
        if path not in cache:
            cache[path] = {anchor for _, anchor, _ in headings(path.read_text(encoding="utf-8"))}
        return cache[path]

    pages = [root / "README.md"] + sorted((root / "docs").glob("*.md"))
    failures = []
    for page in pages:
        if not page.exists():
            failures.append(f"{page.relative_to(root).as_posix()}: missing")
            continue
        failures += check_links(root, page, anchors_of)
        if page.parent.name == "docs":
            failures += check_contents(root, page)
    return failures, len(pages)


GOOD_GUIDE = """# A guide

## Contents

- [First](#first)
- [Second: `two` words](#second-two-words)
  - [Deeper](#deeper)

## First

See [the README](../README.md#set-up), [deeper](#deeper), [a
picture](shot.png) and [the web](https://example.org/x#y).

```text
[not a link](nowhere.md)
```

Also `[no link](nowhere.md)` in code.

## Second: `two` words

### Deeper

### First

A heading twice: [the second](#first-1).
"""

# name: (file to change, old text, new text, the failure it must give)
SELF_TESTS = {
    "a missing file": ("docs/guide.md", "shot.png", "gone.png", "no file gone.png"),
    "a missing anchor": ("docs/guide.md", "#deeper)", "#deepest)", "no heading with the anchor #deepest"),
    "an anchor into the README": ("docs/guide.md", "#set-up", "#setup", "no heading with the anchor #setup"),
    "a link out of the source folder": ("docs/guide.md", "../README.md#set-up", "../../x.md", "outside the source folder"),
    "a section not in the contents": ("docs/guide.md", "- [First](#first)\n", "", "#first is not in its contents"),
    "the contents out of order": (
        "docs/guide.md",
        "- [First](#first)\n- [Second: `two` words](#second-two-words)\n",
        "- [Second: `two` words](#second-two-words)\n- [First](#first)\n",
        "not list the sections in their order",
    ),
    "no contents": ("docs/guide.md", "## Contents\n", "## Inhoud\n", "no '## Contents' list"),
    "a broken link in the README": ("README.md", "(docs/guide.md)", "(docs/guides.md)", "no file docs/guides.md"),
}


def self_test():
    failures = []

    def build(folder, change=None):
        (folder / "docs").mkdir()
        files = {
            "README.md": "# Project\n\n## Set-up\n\nRead [the guide](docs/guide.md).\n",
            "docs/guide.md": GOOD_GUIDE,
            "docs/shot.png": "",
        }
        if change:
            name, old, new = change
            assert old in files[name], (name, old)
            files[name] = files[name].replace(old, new, 1)
        for name, text in files.items():
            (folder / name).write_text(text, encoding="utf-8")

    with tempfile.TemporaryDirectory() as scratch:
        good = Path(scratch) / "good"
        good.mkdir()
        build(good)
        found, _ = check(good)
        if found:
            failures.append(f"the sound fixture fails: {found}")
        for case, (name, old, new, expected) in SELF_TESTS.items():
            folder = Path(scratch) / re.sub(r"\W+", "-", case)
            folder.mkdir()
            build(folder, (name, old, new))
            found, _ = check(folder)
            if len(found) != 1 or expected not in found[0]:
                failures.append(f"{case}: expected one failure with '{expected}', got {found}")
    for failure in failures:
        print(failure, file=sys.stderr)
    if failures:
        return 1
    print(f"the link checker finds each of {len(SELF_TESTS)} faults, and none in a sound folder")
    return 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    failures, pages = check(sys.argv[1] if len(sys.argv) > 1 else ".")
    for failure in failures:
        print(failure, file=sys.stderr)
    if failures:
        return 1
    print(f"every relative link and anchor of the {pages} pages resolves, and each guide lists its sections")
    return 0


if __name__ == "__main__":
    sys.exit(main())
