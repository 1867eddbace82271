// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/AnswerFile.h"
#include "core/CsvRecords.h"
#include "core/Scoring.h"

#include <string>
#include <string_view>

// The researcher's messages about the lines of antwoord.txt, each from one
// row of a table, so that their wording lives in one place.
namespace woordreeks {

// The names of the six scores, in the order every file holds them.
inline constexpr const char* ScoreNames[ScoreCount] = {
    "AnyPositionScore", "RightPositionScore", "SpanScore",
    "SpanScoreBlock1",  "SpanScoreBlock2",    "SpanScoreBlock3",
};

// A line that was left out: why, and where.
struct SkippedLine {
    int line = 0;  // the line of the file (from 1) where the record began
    // Either a damage that kept the record from being split into fields...
    std::optional<CsvProblem> split;
    // ...or one that kept its fields from making a sheet.
    std::optional<SheetProblem> sheet;
    std::string fieldText;  // the damaged field, for a score that is not a number
    int fieldCount = 0;     // all fields of the record, for a score's place among them
};

// "antwoord.txt line 7: error: field 160, score 4 (SpanScoreBlock1), is 'x',
// not a whole number; the line is left out".
std::string SkippedLineMessage(std::string_view fileName, const SkippedLine& skipped);

// A warning for a line whose saved scores are not those that its key words
// and typed texts give; the line is exported all the same.
std::string ScoresDifferMessage(std::string_view fileName, int line, const ScoreSet& saved,
                                const ScoreSet& recomputed);

// The last message when lines were left out.
std::string SkippedSummaryMessage(std::string_view fileName, int skipped, int exported);

}  // namespace woordreeks
