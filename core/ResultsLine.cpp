// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ResultsLine.h"

#include <cstdint>

namespace woordreeks {

std::string RecordFieldsOf(std::string_view recordBytes) {
    std::string fields;
    RecordFields lines;
    const auto comma = [&] { fields.push_back(FieldEnd); };
    lines.Take(
        recordBytes, [&](std::string_view text) { fields.append(text); }, comma);
    lines.Finish(comma);
    return fields;
}

std::string ScoreFields(const ScoreSet& scores) {
    std::string text;
    for (std::int32_t score : scores.InOrder()) {
        text += std::to_string(score);
        text += FieldEnd;
    }
    text += ResultsLineEnd;
    return text;
}

std::string ScoreLines(const ScoreSet& scores) {
    std::string text;
    for (std::int32_t score : scores.InOrder()) {
        text += std::to_string(score);
        text += "\r\n";
    }
    return text;
}

bool IsScoreText(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::optional<std::array<std::string_view, ScoreCount>> ScoresAfter(std::string_view line,
                                                                    std::string_view fields) {
    if (!line.starts_with(fields)) {
        return std::nullopt;
    }
    line.remove_prefix(fields.size());
    std::array<std::string_view, ScoreCount> scores;
    for (std::string_view& score : scores) {
        const std::size_t comma = line.find(FieldEnd);
        if (comma == std::string_view::npos || !IsScoreText(line.substr(0, comma))) {
            return std::nullopt;
        }
        score = line.substr(0, comma);
        line.remove_prefix(comma + 1);
    }
    if (!line.empty()) {
        return std::nullopt;
    }
    return scores;
}

}  // namespace woordreeks
