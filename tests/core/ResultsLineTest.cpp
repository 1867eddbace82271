// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ResultsLine.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

namespace woordreeks {
namespace {

constexpr ScoreSet Scores{12, 9, 5, 2, 3, 0};

// The record's part of the line when the bytes come runSize at a time.
std::string FieldsInRuns(std::string_view record, std::size_t runSize, bool& textEnded) {
    std::string fields;
    RecordFields lines;
    const auto comma = [&] { fields.push_back(','); };
    while (!record.empty() && !lines.TextEnded()) {
        const std::string_view run = record.substr(0, runSize);
        const std::size_t used = lines.Take(
            run,
            [&](std::string_view text) {
                EXPECT_FALSE(text.empty());
                fields.append(text);
            },
            comma);
        record.remove_prefix(lines.TextEnded() ? record.size() : used);
    }
    lines.Finish(comma);
    textEnded = lines.TextEnded();
    return fields;
}

TEST(ResultsLineTest, TheLineOfARecordAndItsScores) {
    struct Row {
        const char* name;
        std::string_view record;
        std::string_view line;  // the whole results line
        bool textEnded;
    };
    const Row rows[] = {
        {"lines ended by CR LF", "Jan\r\n12\r\n", "Jan,12,12,9,5,2,3,0,\r\n", false},
        {"a last line without LF gets its comma", "Jan\r\n12", "Jan,12,12,9,5,2,3,0,\r\n", false},
        {"empty lines are empty fields", "\r\n\r\nx\n", ",,x,12,9,5,2,3,0,\r\n", false},
        {"a CR inside a line is left out", "a\rb\n", "ab,12,9,5,2,3,0,\r\n", false},
        {"a CR alone is an empty line", "\r", ",12,9,5,2,3,0,\r\n", false},
        {"commas of the record stay", "a,b\r\n", "a,b,12,9,5,2,3,0,\r\n", false},
        {"a Ctrl-Z where a line begins ends the text",
         "a\r\n\x1A"
         "b\r\n",
         "a,12,9,5,2,3,0,\r\n", true},
        {"a Ctrl-Z inside a line is text",
         "a\x1A"
         "b\n",
         "a\x1A"
         "b,12,9,5,2,3,0,\r\n",
         false},
        {"an empty record gives the scores only", "", "12,9,5,2,3,0,\r\n", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string fields = RecordFieldsOf(row.record);
        EXPECT_EQ(fields + ScoreFields(Scores), row.line);
        for (std::size_t runSize : {1u, 2u, 3u, 64u}) {
            SCOPED_TRACE(runSize);
            bool textEnded = false;
            EXPECT_EQ(FieldsInRuns(row.record, runSize, textEnded), fields);
            EXPECT_EQ(textEnded, row.textEnded);
        }
        // The line as a reader of the table splits it, its line end left off.
        std::string_view line = row.line;
        line.remove_suffix(ResultsLineEnd.size());
        const auto scores = ScoresAfter(line, fields);
        ASSERT_TRUE(scores.has_value());
        EXPECT_EQ(*scores,
                  (std::array<std::string_view, ScoreCount>{"12", "9", "5", "2", "3", "0"}));
    }
}

TEST(ResultsLineTest, NoOtherLineIsTakenForTheRecordsWithScores) {
    struct Row {
        const char* name;
        std::string_view line;
    };
    const Row rows[] = {
        {"another record", "Piet,1,2,3,4,5,6,"},
        {"five scores", "Jan,1,2,3,4,5,"},
        {"seven scores", "Jan,1,2,3,4,5,6,7,"},
        {"a score that is no number", "Jan,1,2,x,4,5,6,"},
        {"a sign the save never writes", "Jan,-1,2,3,4,5,6,"},
        {"an empty score", "Jan,1,,3,4,5,6,"},
        {"no comma after the last score", "Jan,1,2,3,4,5,6"},
        {"a blank in a score", "Jan,1,2,3,4,5, 6,"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(ScoresAfter(row.line, "Jan,").has_value());
    }
    EXPECT_TRUE(ScoresAfter("Jan,1,2,3,4,5,6,", "Jan,").has_value());
}

TEST(ResultsLineTest, TheRecordGetsTheScoresAsLinesOfTheirOwn) {
    EXPECT_EQ(ScoreLines(Scores), "12\r\n9\r\n5\r\n2\r\n3\r\n0\r\n");
    EXPECT_EQ(ScoreFields(ScoreSet{60, 60, 60, 20, 20, 20}), "60,60,60,20,20,20,\r\n");
}

}  // namespace
}  // namespace woordreeks
