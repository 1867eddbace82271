// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Answers.h"
#include "core/Scoring.h"
#include "core/TestLayout.h"
#include "core/Word10.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The line that antwoord.txt keeps for each saved sheet, in Windows-1252:
// the participant record's lines, the 60 key words as read (line 1 words 1
// to 3, then line 2, ...), the 90 box texts as typed, the six scores; fields
// separated by commas and quoted as AppendCsvField quotes them, CR LF at the
// end. Whatever the record holds, the last fields are always these.
namespace woordreeks {

inline constexpr int AnswerFileTailFields = KeyWordCount + BoxTotal + ScoreCount;

// The line's bytes, CR LF included. recordLines are the participant record
// file's lines as the results line copies them; keyGrid is the key as read
// (boxes 1 to SetSizeTable of each line are written, in line order); typed
// holds the box texts in Windows-1252 before they are truncated or normalised.
std::string AnswerFileLine(std::span<const std::string> recordLines, const WordGrid& keyGrid,
                           const Windows1252BoxTexts& typed, const ScoreSet& scores);

// One line of antwoord.txt taken apart.
struct KeptSheet {
    std::vector<std::string> recordLines;
    // In the order of the key file: element n - 1 is key word n, shown at
    // KeyWordPosition(n). As the line holds them, not truncated to ten bytes.
    std::array<std::string, KeyWordCount> keyWords;
    Windows1252BoxTexts typed;
    ScoreSet scores;

    friend bool operator==(const KeptSheet&, const KeptSheet&) = default;
};

// Why a record's fields make no sheet.
enum class SheetDamage {
    EmptyLine,         // one empty field: the line holds nothing
    TooFewFields,      // fewer than AnswerFileTailFields
    LineBreakInField,  // a CR or LF in a record line or a key word, which no save writes
    ScoreNotANumber,   // a score field is not a whole number of 32 bits
};

struct SheetProblem {
    SheetDamage damage;
    // The field (from 1) at fault; for TooFewFields the number of fields.
    int field;
};

// The key grid of a kept sheet's key words, each truncated to ten bytes as the
// program reads a key.
WordGrid KeyGridOf(const KeptSheet& sheet);

// A score field as the save writes it: an optional minus sign and decimal
// digits, a whole number of 32 bits; nothing for any other text.
std::optional<std::int32_t> ParseScore(std::string_view text);

// The sheet that a record's fields hold: the last AnswerFileTailFields are
// the key words, the typed texts and the scores, and all before them the
// record's lines. A score is an optional minus sign and decimal digits.
std::variant<KeptSheet, SheetProblem> ReadKeptSheet(const std::vector<std::string>& fields);

}  // namespace woordreeks
