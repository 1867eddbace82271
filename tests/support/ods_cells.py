# SPDX-License-Identifier: GPL-3.0-or-later
"""The cells of an OpenDocument spreadsheet (.ods) as LibreOffice wrote it,
read back by the tests that run the guides' LibreOffice recipes.

    sheets(path) -> [sheet, ...], a sheet a list of (cells, repeated) rows

A row's cells are Cell(value, kind, formula, paragraphs), one for each
column (a repeated cell written out); repeated is how many times the row
stands, as LibreOffice writes a run of empty rows once. A value is the
text of the cell's paragraphs joined by line breaks, with LibreOffice's
runs of blanks, tabs and line breaks written out.
"""
import zipfile
import xml.etree.ElementTree as ET
from collections import namedtuple

NS = {
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
}
Cell = namedtuple("Cell", "value kind formula paragraphs")


def _name(prefix, local):
    return "{%s}%s" % (NS[prefix], local)


def _text_of(element):
    parts = [element.text or ""]
    for child in element:
        if child.tag == _name("text", "s"):
            parts.append(" " * int(child.get(_name("text", "c"), "1")))
        elif child.tag == _name("text", "tab"):
            parts.append("\t")
        elif child.tag == _name("text", "line-break"):
            parts.append("\n")
        else:
            parts.append(_text_of(child))
        parts.append(child.tail or "")
    return "".join(parts)


def _cells(row):
    cells = []
    for cell in row.findall("table:table-cell", NS):
        paragraphs = cell.findall("text:p", NS)
        found = Cell(
            "\n".join(_text_of(p) for p in paragraphs),
            cell.get(_name("office", "value-type")),
            cell.get(_name("table", "formula")),
            len(paragraphs),
        )
        cells += [found] * int(cell.get(_name("table", "number-columns-repeated"), "1"))
    return cells


def sheets(path):
    content = ET.fromstring(zipfile.ZipFile(path).read("content.xml"))
    return [
        [
            (_cells(row), int(row.get(_name("table", "number-rows-repeated"), "1")))
            for row in sheet.findall("table:table-row", NS)
        ]
        for sheet in content.findall(".//table:table", NS)
    ]


def values(cells):
    """The cells' values, without the empty ones at the row's end."""
    found = [cell.value for cell in cells]
    while found and found[-1] == "":
        found.pop()
    return found
