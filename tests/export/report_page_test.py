#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The study's page of woordreeks-export --report, read as a browser's parser
reads it, against numbers worked out by hand for each fixture folder and,
for the serial-position curves, counted from the long table of the same
antwoord.txt.

    report_page_test.py WRITE_STUDY_FOLDERS WOORDREEKS_EXPORT RESEARCHER_GUIDE

The researcher's guide's worked example of the formulas
("<!-- example: report-worked -->") is held to the same folder and page.
"""

import csv
import io
import math
import os
import re
import statistics
import subprocess
import sys
import tempfile
import unittest
from fractions import Fraction
from html.parser import HTMLParser

WRITER = EXPORT = GUIDE = None

SET_SIZE = [3, 2, 5, 3, 5, 3, 6, 4, 6, 2, 4, 5, 2, 6, 4]
BLOCK = [1, 1, 1, 2, 2, 3, 1, 1, 2, 2, 2, 3, 3, 3, 3]
SCORES = ["AnyPositionScore", "RightPositionScore", "SpanScore",
          "SpanScoreBlock1", "SpanScoreBlock2", "SpanScoreBlock3"]
VOID = {"meta", "br", "hr", "img", "input", "link", "col", "wbr"}


class Element:
    def __init__(self, tag, attrs, parent):
        self.tag, self.attrs, self.parent, self.children = tag, dict(attrs), parent, []

    def text(self):
        return "".join(c if isinstance(c, str) else c.text() for c in self.children)

    def all(self, tag):
        for child in self.children:
            if isinstance(child, Element):
                if child.tag == tag:
                    yield child
                yield from child.all(tag)

    def first(self, tag):
        return next(self.all(tag), None)


class Tree(HTMLParser):
    """The page as a tree of elements; fails on an end tag that closes
    something other than the element open."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.root = self.open = Element("#document", {}, None)
        self.doctype = None

    def handle_decl(self, decl):
        self.doctype = decl

    def handle_starttag(self, tag, attrs):
        element = Element(tag, attrs, self.open)
        self.open.children.append(element)
        if tag not in VOID:
            self.open = element

    def handle_startendtag(self, tag, attrs):
        self.open.children.append(Element(tag, attrs, self.open))

    def handle_endtag(self, tag):
        if self.open.tag != tag:
            raise AssertionError(f"</{tag}> closes <{self.open.tag}>")
        self.open = self.open.parent

    def handle_data(self, data):
        self.open.children.append(data)


class Page:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.bytes = f.read()
        tree = Tree()
        tree.feed(self.bytes.decode("utf-8"))
        tree.close()
        assert tree.open is tree.root, f"<{tree.open.tag}> is never closed"
        self.doctype = tree.doctype
        self.root = tree.root

    def by_id(self, wanted):
        stack = [self.root]
        while stack:
            element = stack.pop()
            if element.attrs.get("id") == wanted:
                return element
            stack.extend(c for c in element.children if isinstance(c, Element))
        return None

    def table(self, table_id):
        table = self.by_id(table_id)
        assert table is not None and table.tag == "table", f"no table {table_id}"
        return Table(table)

    def section(self, section_id):
        section = self.by_id(section_id)
        assert section is not None and section.tag == "section", f"no section {section_id}"
        return section


class Table:
    def __init__(self, element):
        self.element = element
        self.caption = element.first("caption").text()
        head = element.first("thead")
        self.header = [c.text() for c in list(head.all("tr"))[-1].children
                       if isinstance(c, Element)]
        body = element.first("tbody")
        self.rows = [] if body is None else [
            [c.text() for c in tr.children if isinstance(c, Element)] for tr in body.all("tr")]

    def column(self, name, index=0):
        positions = [n for n, h in enumerate(self.header) if h == name]
        return [row[positions[index]] for row in self.rows]


def rounded(fraction, decimals):
    """A ratio to fixed decimals, a half away from zero, as worked by hand."""
    scale = 10 ** decimals
    value = Fraction(fraction) * scale
    whole = math.floor(abs(value) + Fraction(1, 2))
    sign = "-" if value < 0 and whole else ""
    text = f"{whole // scale}"
    if decimals:
        text += "." + f"{whole % scale:0{decimals}d}"
    return sign + text


def wilson(right, trials):
    z = 1.959963984540054
    p = right / trials
    scale = 1 + z * z / trials
    centre = (p + z * z / (2 * trials)) / scale
    half = z / scale * math.sqrt(p * (1 - p) / trials + z * z / (4 * trials * trials))
    return f"{max(0.0, centre - half):.3f}\u2013{min(1.0, centre + half):.3f}"


def make_report(folder, *options):
    run = subprocess.run([EXPORT, "--report", *options, folder], capture_output=True,
                         text=True, check=False)
    assert run.returncode == 0, f"--report exited {run.returncode}: {run.stderr}"
    return Page(os.path.join(folder, "woordreeks-rapport.html"))


def long_table(folder):
    run = subprocess.run([EXPORT, os.path.join(folder, "antwoord.txt")], capture_output=True,
                         check=False)
    return list(csv.DictReader(io.StringIO(run.stdout.decode("utf-8"), newline="")))


def serial_from_long_table(rows):
    """{block or 0: {set size: {position: (right, trials)}}} from the long
    table's right_position column."""
    curves = {b: {s: {p: [0, 0] for p in range(1, s + 1)} for s in range(2, 7)}
              for b in range(4)}
    for row in rows:
        size, box = int(row["set_size"]), int(row["box"])
        if box > size:
            continue
        for block in (0, int(row["block"])):
            cell = curves[block][size][box]
            cell[0] += int(row["right_position"])
            cell[1] += 1
    return curves


class Fixtures(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory(prefix="woordreeks-report-")
        subprocess.run([WRITER, cls.work.name], check=True)

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def folder(self, name):
        return os.path.join(self.work.name, name)

    def check_page_rules(self, page):
        """What every page must be: HTML5 in UTF-8 that fetches nothing, each
        chart named, described and followed by its numbers."""
        self.assertEqual(page.doctype, "DOCTYPE html")
        html = page.root.first("html")
        self.assertEqual(html.attrs.get("lang"), "en")
        self.assertEqual(page.root.first("meta").attrs.get("charset"), "utf-8")
        for tag in ("script", "link", "img", "iframe", "object", "embed"):
            self.assertIsNone(page.root.first(tag), tag)
        text = page.bytes.decode("utf-8")
        self.assertNotIn("url(", text)
        self.assertNotIn("@import", text)
        self.assertNotIn(" src=", text)
        self.assertNotIn(" href=", text)
        for figure in page.root.all("figure"):
            svg = figure.first("svg")
            self.assertEqual(svg.attrs.get("role"), "img")
            title, desc = svg.first("title"), svg.first("desc")
            self.assertTrue(title.text() and desc.text())
            tables = list(figure.all("table"))
            self.assertTrue(tables, title.text())
            self.assertEqual(tables[0].first("caption").text(),
                             "Numbers of the chart: " + title.text())

    def check_summary(self, page, expected):
        table = page.table("score-summary")
        self.assertEqual(table.header, ["Score", "n", "Mean", "SD", "Median", "Minimum",
                                        "Maximum"])
        self.assertEqual(table.rows, [[name, *expected[name]] for name in SCORES])

    def check_serial(self, page, folder):
        curves = serial_from_long_table(long_table(folder))
        for block, chart in [(0, "serial-all"), (1, "serial-block1"), (2, "serial-block2"),
                             (3, "serial-block3")]:
            with self.subTest(chart=chart):
                figure = page.by_id(chart).parent
                proportions, intervals = [Table(t) for t in figure.all("table")]
                for table in (proportions, intervals):
                    self.assertEqual(table.header,
                                     ["Position"] + [f"Set size {s}" for s in range(2, 7)])
                    self.assertEqual([row[0] for row in table.rows],
                                     [str(p) for p in range(1, 7)])
                for size in range(2, 7):
                    for position in range(1, 7):
                        shown = proportions.rows[position - 1][size - 1]
                        bounds = intervals.rows[position - 1][size - 1]
                        if position > size:
                            self.assertEqual((shown, bounds), ("", ""))
                            continue
                        right, trials = curves[block][size][position]
                        self.assertEqual(shown, rounded(Fraction(right, trials), 3),
                                         (size, position))
                        self.assertEqual(bounds, wilson(right, trials), (size, position))

    def test_healthy(self):
        folder = self.folder("healthy")
        page = make_report(folder)
        self.check_page_rules(page)
        files = page.table("files")
        self.assertEqual(files.rows, [
            ["ketres.txt", str(os.path.getsize(os.path.join(folder, "ketres.txt"))), "3", "3"],
            ["antwoord.txt", str(os.path.getsize(os.path.join(folder, "antwoord.txt"))), "3",
             "3"],
        ])
        self.assertTrue(page.by_id("matched").text().startswith("3 sheets are in both files"))
        self.assertIsNotNone(page.by_id("healthy"))
        self.assertEqual(list(page.section("health").all("table")), [])

        # The sheets score 60 60 60 20 20 20, 29 29 6 2 2 2 and six zeros.
        # Any: mean 89/3; SD sqrt((3*4441 - 89^2) / 6) = sqrt(900.33) = 30.005.
        # Span: mean 22; SD sqrt((3*3636 - 66^2) / 6) = sqrt(1092) = 33.045.
        # Blocks: mean 22/3; SD sqrt((3*404 - 22^2) / 6) = sqrt(121.33) = 11.015.
        block = ["3", "7.33", "11.02", "2.00", "0", "20"]
        self.check_summary(page, {
            "AnyPositionScore": ["3", "29.67", "30.01", "29.00", "0", "60"],
            "RightPositionScore": ["3", "29.67", "30.01", "29.00", "0", "60"],
            "SpanScore": ["3", "22.00", "33.05", "6.00", "0", "60"],
            "SpanScoreBlock1": block, "SpanScoreBlock2": block, "SpanScoreBlock3": block,
        })
        histogram = Table(page.by_id("histogram-AnyPositionScore").parent.first("table"))
        self.assertEqual(histogram.header, ["AnyPositionScore", "Sheets"])
        self.assertEqual(histogram.rows[0], ["0\u20134", "1"])
        self.assertEqual(histogram.rows[5], ["25\u201329", "1"])
        self.assertEqual(histogram.rows[-1], ["60", "1"])
        self.assertEqual(sum(int(row[1]) for row in histogram.rows), 3)
        blocks = Table(page.by_id("histogram-blocks").parent.first("table"))
        self.assertEqual(blocks.header, ["Block span score", "SpanScoreBlock1",
                                         "SpanScoreBlock2", "SpanScoreBlock3"])
        self.assertEqual([row[0] for row in blocks.rows], [str(v) for v in range(21)])
        self.assertEqual({row[0]: row[1:] for row in blocks.rows if row[1:] != ["0"] * 3},
                         {"0": ["1"] * 3, "2": ["1"] * 3, "20": ["1"] * 3})

        self.check_serial(page, folder)

        # feits for FIETS is one swap: forgiven in its own box and anywhere.
        change = page.table("spelling-change")
        self.assertEqual(change.rows, [
            ["AnyPositionScore", "1", "0.33", "1"], ["RightPositionScore", "1", "0.33", "1"],
            ["SpanScore", "0", "0.00", "0"], ["SpanScoreBlock1", "0", "0.00", "0"],
            ["SpanScoreBlock2", "0", "0.00", "0"], ["SpanScoreBlock3", "0", "0.00", "0"]])
        self.assertEqual(page.table("spelling-sheets").rows,
                         [["2", "P002,19", "+1", "+1", "0", "0", "0", "0"]])
        self.assertEqual(page.table("spelling-pairs").rows, [["FEITS", "FIETS", "1"]])

        sheets = page.table("sheet-table")
        self.assertEqual(sheets.header[:3], ["ketres.txt", "antwoord.txt", "Record"])
        self.assertEqual(sheets.rows, [
            ["1", "1", "P001,21"] + ["60", "60", "60", "20", "20", "20"] * 2,
            ["2", "2", "P002,19"] + ["29", "29", "6", "2", "2", "2"] * 2,
            ["3", "3", "P003,20"] + ["0"] * 12,
        ])

    def test_tolerance_zero_forgives_nothing(self):
        page = make_report(self.folder("healthy"), "--tolerance", "0")
        self.assertEqual(page.table("spelling-pairs").rows, [])
        self.assertEqual(page.table("spelling-sheets").rows, [])
        self.assertIn("tolerance 0", page.section("spelling").text())

    def test_no_typed_words(self):
        page = make_report(self.folder("no-words"))
        self.check_page_rules(page)
        self.assertEqual(page.table("files").rows[1], ["antwoord.txt", "", "", ""])
        for section in ("serial-position", "spelling"):
            text = page.section(section).text()
            self.assertIn("needs the typed words", text)
            self.assertIn("put an empty file named antwoord.txt in the lab folder", text)
            self.assertIsNone(page.section(section).first("svg"))
        self.assertEqual(page.table("score-summary").rows[2],
                         ["SpanScore", "3", "22.00", "33.05", "6.00", "0", "60"])
        self.assertEqual(page.table("sheet-table").rows[1],
                         ["2", "", "P002,19", "29", "29", "6", "2", "2", "2"] + [""] * 6)

    def test_unhealthy(self):
        page = make_report(self.folder("unhealthy"))
        self.check_page_rules(page)
        self.assertIsNone(page.by_id("healthy"))

        def listed(table_id):
            return [(row[0], row[1]) for row in page.table(table_id).rows]

        expected = {
            "field-count": [("ketres.txt", "3")],
            "not-results": [("ketres.txt", "5")],
            "doubled-results": [("ketres.txt", "2")],
            "results-without-words": [("ketres.txt", "2"), ("ketres.txt", "4")],
            "damaged-words": [("antwoord.txt", "4")],
            "scores-differ": [("antwoord.txt", "3")],
            "words-without-results": [("antwoord.txt", "3")],
            "formula-cells": [("ketres.txt", "4")],
        }
        for table_id, items in expected.items():
            with self.subTest(table_id):
                self.assertEqual(listed(table_id), items)
        self.assertIsNone(page.by_id("doubled-words"))
        self.assertEqual(page.table("field-count").rows[0][2], "9 fields, where 4 other lines have 8")
        self.assertEqual(page.table("formula-cells").rows[0][2], "field 1 begins '=HYPERLINK(1)'")
        self.assertIn("saved 60, 60, 60, 20, 20, 20; recomputed from the key words and typed "
                      "texts 0, 0, 0, 0, 0, 0", page.table("scores-differ").rows[0][2])
        self.assertTrue(page.by_id("matched").text().startswith("2 sheets are in both files"))

        # ketres.txt's four lines with scores: 60, 60, 29 and 0. Mean 149/4;
        # SD sqrt((4*8041 - 149^2) / 12) = sqrt(830.25) = 28.814.
        summary = page.table("score-summary")
        self.assertEqual(summary.rows[0][:5], ["AnyPositionScore", "4", "37.25", "28.81",
                                               "44.50"])
        sheets = page.table("sheet-table")
        self.assertEqual([row[:3] for row in sheets.rows], [
            ["1", "1", "P001,21"], ["2", "", "P001,21"], ["3", "2", "P002,extra,19"],
            ["4", "", "=HYPERLINK(1),20"], ["5", "", "P009,21,x,y,z,w,v,u"], ["", "3", "P005,22"]])
        self.assertEqual(sheets.rows[4][3:], [""] * 12)
        self.assertEqual(sheets.rows[5][3:], ["60", "60", "60", "20", "20", "20"] + ["0"] * 6)

    def test_typed_words_put_in_the_folder_late(self):
        # 5,000 results lines before antwoord.txt, then 4,200 sheets in both:
        # more lines wait for their partners than the pairing holds at once.
        page = make_report(self.folder("late-words"))
        self.assertEqual([row[2:] for row in page.table("files").rows],
                         [["9200", "9200"], ["4200", "4200"]])
        self.assertTrue(page.by_id("matched").text().startswith("4200 sheets are in both files"))
        alone = page.table("results-without-words")
        self.assertIn("(5000)", alone.caption)
        self.assertEqual([row[1] for row in alone.rows], [str(n) for n in range(1, 51)])
        self.assertIn("The first 50 of 5000 are listed.", page.section("health").text())
        self.assertIsNone(page.by_id("words-without-results"))
        sheets = page.table("sheet-table").rows
        self.assertEqual(len(sheets), 9200)
        self.assertEqual(sheets[0], ["1", "", "E1,20"] + ["29", "29", "6", "2", "2", "2"]
                         + [""] * 6)
        for n in range(5000, 9200):
            sheet = n - 4999
            self.assertEqual(sheets[n][:3], [str(n + 1), str(sheet), f"L{sheet},21"])
            self.assertEqual(sheets[n][3:9], sheets[n][9:])
        self.assertEqual(sheets[-1][3:9], ["60", "60", "60", "20", "20", "20"])

    def test_more_forgiven_pairs_than_counted(self):
        # 1,093 sheets of 60 key words of their own, each typed with its last
        # letter wrong: 65,580 different pairs, one of each.
        page = make_report(self.folder("many-slips"))
        self.assertEqual(page.table("spelling-change").rows[1],
                         ["RightPositionScore", "1093", "60.00", "60"])
        pairs = page.table("spelling-pairs").rows
        self.assertEqual(len(pairs), 20)
        self.assertEqual({row[2] for row in pairs}, {"1"})
        self.assertEqual(pairs[0], ["K100000X", "K1000000", "1"])
        note = page.by_id("spelling-pairs-full").text()
        self.assertIn("More than 65536 different pairs were forgiven", note)
        self.assertIn("leaves out 44 forgiven answers", note)
        healthy = make_report(self.folder("healthy"))
        self.assertIsNone(healthy.by_id("spelling-pairs-full"))

    def test_a_score_with_more_values_than_counted(self):
        # No save writes these: 4,097 different values of AnyPositionScore.
        folder = self.folder("many-values")
        os.makedirs(folder)
        values = range(4097)
        with open(os.path.join(folder, "ketres.txt"), "wb") as f:
            f.write(b"".join(f"P{v},21,{v},0,0,0,0,0,\r\n".encode() for v in values))
        page = make_report(folder)
        self.assertEqual(page.table("score-summary").rows[0],
                         ["AnyPositionScore", "4097", "2048.00",
                          f"{statistics.stdev(values):.2f}", "", "0", "4096"])
        self.assertEqual(page.table("score-summary").rows[1][4], "0.00")
        self.assertIn("AnyPositionScore takes more than 4096 different values",
                      page.section("scores").text())
        self.assertIsNone(page.by_id("histogram-AnyPositionScore"))
        self.assertIsNotNone(page.by_id("histogram-RightPositionScore"))

    def test_empty_table(self):
        page = make_report(self.folder("empty"))
        self.check_page_rules(page)
        self.assertEqual(page.table("files").rows[0], ["ketres.txt", "0", "0", "0"])
        self.assertEqual(page.table("score-summary").rows[0],
                         ["AnyPositionScore", "0", "", "", "", "", ""])
        self.assertIsNone(page.root.first("svg"))
        self.assertIn("No sheet has scores yet.", page.section("scores").text())
        self.assertEqual(page.table("sheet-table").rows, [])


    def test_missing_results_table_writes_no_page(self):
        folder = self.folder("no-table")
        os.makedirs(folder)
        run = subprocess.run([EXPORT, "--report", folder], capture_output=True, text=True,
                             check=False)
        self.assertEqual(run.returncode, 2)
        self.assertIn(f"cannot read {folder}/ketres.txt: File not found", run.stderr)
        self.assertEqual(os.listdir(folder), [])

    def test_never_writes_over_a_file_it_reads(self):
        folder = self.folder("healthy")
        table = os.path.join(folder, "ketres.txt")
        with open(table, "rb") as f:
            before = f.read()
        link = os.path.join(self.work.name, "page.html")
        os.symlink(table, link)
        try:
            run = subprocess.run([EXPORT, "--report", "-o", link, folder], capture_output=True,
                                 text=True, check=False)
        finally:
            os.remove(link)
        self.assertEqual(run.returncode, 2)
        self.assertIn(f"the page may not be written over {table}", run.stderr)
        with open(table, "rb") as f:
            self.assertEqual(f.read(), before)

    @unittest.skipIf(sys.platform == "win32", "xdg-open is the Linux desktop's")
    def test_open_hands_the_page_to_the_desktop(self):
        opener = os.path.join(self.work.name, "bin")
        os.makedirs(opener, exist_ok=True)
        asked = os.path.join(self.work.name, "asked")
        with open(os.path.join(opener, "xdg-open"), "w", encoding="utf-8") as f:
            f.write(f'#!/bin/sh\nprintf "%s" "$1" > {asked}\n')
        os.chmod(os.path.join(opener, "xdg-open"), 0o755)
        folder = self.folder("healthy")
        env = dict(os.environ, PATH=opener + os.pathsep + os.environ["PATH"])
        run = subprocess.run([EXPORT, "--report", "--open", folder], capture_output=True,
                             text=True, env=env, check=False)
        self.assertEqual(run.returncode, 0, run.stderr)
        with open(asked, encoding="utf-8") as f:
            self.assertEqual(f.read(), os.path.join(folder, "woordreeks-rapport.html"))


    def test_the_guides_worked_example(self):
        with open(GUIDE, encoding="utf-8") as f:
            guide = f.read()
        marker = guide.index("<!-- example: report-worked -->")
        block = guide[marker:].split("```text\n", 1)[1].split("```", 1)[0]
        lines = block.splitlines()
        folder = self.folder("healthy")
        page = make_report(folder)

        # The sheets' AnyPositionScore as ketres.txt holds them.
        with open(os.path.join(folder, "ketres.txt"), encoding="cp1252") as f:
            saved = [int(line.split(",")[-7]) for line in f.read().splitlines()]
        listed = [int(v) for v in lines[0].split(":")[1].split(",")]
        self.assertEqual(listed, saved)
        total, count, mean = re.fullmatch(r"mean = (\d+) / (\d+) = ([\d.]+)", lines[1]).groups()
        self.assertEqual((int(total), int(count)), (sum(saved), len(saved)))
        self.assertEqual(mean, rounded(Fraction(sum(saved), len(saved)), 2))
        variance, sd = re.search(r"sqrt\(([\d.]+)\) = ([\d.]+)$", lines[2]).groups()
        self.assertEqual(variance, f"{statistics.variance(saved):.2f}")
        self.assertEqual(sd, f"{statistics.stdev(saved):.2f}")
        row = page.table("score-summary").rows[0]
        self.assertEqual((row[0], row[2], row[3]), ("AnyPositionScore", mean, sd))

        size, position, right, trials, share = map(str, re.fullmatch(
            r"set size (\d), position (\d), all blocks: right in (\d+) of (\d+) series, "
            r"p = ([\d.]+)", lines[3]).groups())
        size, position, right, trials = int(size), int(position), int(right), int(trials)
        curves = serial_from_long_table(long_table(folder))
        self.assertEqual(tuple(curves[0][size][position]), (right, trials))
        self.assertEqual(share, rounded(Fraction(right, trials), 3))
        z, p = 1.959963984540054, right / trials
        centre = (p + z * z / (2 * trials)) / (1 + z * z / trials)
        half = z / (1 + z * z / trials) * math.sqrt(p * (1 - p) / trials
                                                    + z * z / (4 * trials * trials))
        self.assertEqual(re.search(r"= ([\d.]+), h = ([\d.]+)$", lines[4]).groups(),
                         (f"{centre:.3f}", f"{half:.3f}"))
        low, high = re.fullmatch(r"interval = ([\d.]+) to ([\d.]+)", lines[5]).groups()
        self.assertEqual(f"{low}\u2013{high}", wilson(right, trials))
        proportions, intervals = [Table(t) for t in page.by_id("serial-all").parent.all("table")]
        self.assertEqual(proportions.rows[position - 1][size - 1], share)
        self.assertEqual(intervals.rows[position - 1][size - 1], f"{low}\u2013{high}")


if __name__ == "__main__":
    WRITER, EXPORT, GUIDE = sys.argv[1], sys.argv[2], sys.argv[3]
    unittest.main(argv=sys.argv[:1], verbosity=2)
