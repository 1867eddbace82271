// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AnswerFile.h"

#include "core/AnswerKey.h"
#include "core/CsvRecords.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace woordreeks {
namespace {

bool HoldsLineBreak(std::string_view field) {
    return field.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace

std::optional<std::int32_t> ParseScore(std::string_view text) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

std::string AnswerFileLine(std::span<const std::string> recordLines, const WordGrid& keyGrid,
                           const Windows1252BoxTexts& typed, const ScoreSet& scores) {
    std::string line;
    bool first = true;
    const auto put = [&](std::string_view field) {
        if (!first) {
            line += ',';
        }
        first = false;
        AppendCsvField(line, field);
    };
    for (const std::string& recordLine : recordLines) {
        put(recordLine);
    }
    for (int index = 1; index <= KeyWordCount; ++index) {
        const KeyPosition position = KeyWordPosition(index);
        put(keyGrid.At(position.line, position.word).view());
    }
    for (const std::string& text : typed) {
        put(text);
    }
    for (std::int32_t score : scores.InOrder()) {
        put(std::to_string(score));
    }
    line += "\r\n";
    return line;
}

WordGrid KeyGridOf(const KeptSheet& sheet) {
    KeyWordList words;
    for (std::size_t n = 0; n < words.size(); ++n) {
        words[n] = Word10(sheet.keyWords[n]);
    }
    return KeyGridOf(words);
}

std::variant<KeptSheet, SheetProblem> ReadKeptSheet(const std::vector<std::string>& fields) {
    if (fields.size() == 1 && fields[0].empty()) {
        return SheetProblem{SheetDamage::EmptyLine, 1};
    }
    if (fields.size() < static_cast<std::size_t>(AnswerFileTailFields)) {
        return SheetProblem{SheetDamage::TooFewFields, static_cast<int>(fields.size())};
    }
    const std::size_t keyStart = fields.size() - AnswerFileTailFields;
    const std::size_t typedStart = keyStart + KeyWordCount;
    const std::size_t scoreStart = typedStart + BoxTotal;
    // A line break can stand only in a typed text: anywhere before them it
    // means that a double quote was lost or added, and the fields are not
    // what they seem.
    for (std::size_t n = 0; n < typedStart; ++n) {
        if (HoldsLineBreak(fields[n])) {
            return SheetProblem{SheetDamage::LineBreakInField, static_cast<int>(n) + 1};
        }
    }
    std::array<std::int32_t, ScoreCount> scores{};
    for (std::size_t n = 0; n < scores.size(); ++n) {
        const std::optional<std::int32_t> score = ParseScore(fields[scoreStart + n]);
        if (!score) {
            return SheetProblem{SheetDamage::ScoreNotANumber, static_cast<int>(scoreStart + n) + 1};
        }
        scores[n] = *score;
    }

    KeptSheet sheet;
    sheet.recordLines.assign(fields.begin(),
                             fields.begin() + static_cast<std::ptrdiff_t>(keyStart));
    for (std::size_t n = 0; n < sheet.keyWords.size(); ++n) {
        sheet.keyWords[n] = fields[keyStart + n];
    }
    for (std::size_t n = 0; n < sheet.typed.size(); ++n) {
        sheet.typed[n] = fields[typedStart + n];
    }
    sheet.scores = {scores[0], scores[1], scores[2], scores[3], scores[4], scores[5]};
    return sheet;
}

}  // namespace woordreeks
