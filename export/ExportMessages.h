// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Scoring.h"
#include "export/AnswerFileReader.h"

#include <cstdint>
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

// "antwoord.txt line 7: error: field 160, score 4 (SpanScoreBlock1), is 'x',
// not a whole number; the line is left out".
std::string SkippedLineMessage(std::string_view fileName, const SkippedLine& skipped);

// A warning for a line whose saved scores are not those that its key words
// and typed texts give; the line is exported all the same.
std::string ScoresDifferMessage(std::string_view fileName, int line, const ScoreSet& saved,
                                const ScoreSet& recomputed);

// A warning for cells of the table whose text a spreadsheet that opens the
// table directly would take for a formula; count is more than 0.
std::string FormulaCellsMessage(std::string_view fileName, std::uint64_t count);

// An error for a file that was not the same when read for the rows as when
// read for the columns: the table does not match it.
std::string ChangedWhileReadMessage(std::string_view fileName);

// The last message when lines were left out.
std::string SkippedSummaryMessage(std::string_view fileName, int skipped, int exported);

}  // namespace woordreeks
