// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Answers.h"
#include "core/Scoring.h"
#include "support/SheetData.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Lines of antwoord.txt as the save writes them, and the tables read back.
namespace woordreeks::testing {

// One saved sheet, as a test describes it.
struct FixtureSheet {
    std::vector<std::string> record = {"P001"};
    std::vector<std::string> keyWords = KeyWords();  // the 60 words of the key file
    Windows1252BoxTexts typed = PerfectSheet();      // as typed
    std::optional<ScoreSet> scores;                  // unset: what the program computes
};

// The sheet's line, made by the save's own writer, CR LF included.
std::string FixtureLine(const FixtureSheet& sheet);

// A table the export wrote, split into rows of fields.
struct ReadTable {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;

    // The field of the column named so in row (from 0); fails the test and
    // gives "" when there is no such column.
    std::string Cell(std::size_t row, std::string_view column) const;
};

// Splits a table; fails the test where it is not clean RFC 4180 with CR LF
// line ends, or a row has another number of fields than the header.
ReadTable ParseTable(std::string_view bytes);

// The row of the long table for box (line, box) of the sheet-th sheet
// exported (from 0).
std::size_t LongRow(std::size_t sheet, int line, int box);

}  // namespace woordreeks::testing
