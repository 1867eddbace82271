// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/TolerantScoring.h"

#include "core/Scoring.h"
#include "core/TestLayout.h"
#include "support/RandomGrids.h"
#include "support/SheetData.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <string_view>

namespace woordreeks {

void PrintTo(const ScoreSet& s, std::ostream* os) {
    *os << "{any " << s.AnyPositionScore << ", right " << s.RightPositionScore << ", span "
        << s.SpanScore << " = " << s.SpanScoreBlock1 << " + " << s.SpanScoreBlock2 << " + "
        << s.SpanScoreBlock3 << "}";
}

namespace {

using Boxes = std::array<std::string_view, BoxCount>;

TEST(AllowedEditsTest, OneEditPerFourLettersAtMost) {
    struct Row {
        std::size_t length;
        int tolerance;
        int allowed;
    };
    const Row rows[] = {
        {0, 1, 0}, {1, 5, 0}, {3, 1, 0}, {3, 9, 0},  {4, 1, 1},  {4, 2, 1},
        {7, 3, 1}, {8, 1, 1}, {8, 2, 2}, {10, 9, 2}, {10, 0, 0}, {5, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("length " + std::to_string(row.length) + ", tolerance " +
                     std::to_string(row.tolerance));
        EXPECT_EQ(AllowedEdits(row.length, row.tolerance), row.allowed);
    }
}

TEST(CountsAsTest, ForgivesSlipsOnlyInLongEnoughWords) {
    struct Row {
        std::string_view answer;
        std::string_view key;
        int tolerance;
        bool counts;
    };
    const Row rows[] = {
        {"BOOM", "BOOM", 0, true},
        {"BOM", "BOOM", 0, false},
        {"BOM", "BOOM", 1, true},
        {"OBOM", "BOOM", 1, true},
        {"BO", "BOOM", 1, false},
        {"KAP", "KAT", 1, false},
        {"KAP", "KAT", 5, false},
        {"", "", 1, true},
        {"", "BOOM", 9, false},
        {"FIETSEN", "FIETS", 1, false},
        {"KAMERADEN", "KAMERAAD", 2, false},
        {"KAMERADN", "KAMERAAD", 2, true},
        {"KAMERADN", "KAMERAAD", 1, false},
        {"HUIS", "", 3, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.answer) + " / " + std::string(row.key) + " at " +
                     std::to_string(row.tolerance));
        EXPECT_EQ(CountsAs(Word10(row.answer), Word10(row.key), row.tolerance), row.counts);
    }
}

TEST(ComputeTolerantScoresTest, AtToleranceZeroTheProgramsScoresOnRandomSheets) {
    std::mt19937 random(31337);
    for (int n = 0; n < 1000; ++n) {
        SCOPED_TRACE("sheet " + std::to_string(n));
        const testing::GridPair grids = testing::RandomGrids(random);
        const ScoreSet exact = ComputeScores(grids.answerGrid, grids.keyGrid);
        EXPECT_EQ(ComputeTolerantScores(grids.answerGrid, grids.keyGrid, 0), exact);
        for (int tolerance = 1; tolerance <= 3; ++tolerance) {
            const ScoreSet tolerant =
                ComputeTolerantScores(grids.answerGrid, grids.keyGrid, tolerance);
            const auto low = exact.InOrder();
            const auto high = tolerant.InOrder();
            for (std::size_t s = 0; s < low.size(); ++s) {
                EXPECT_GE(high[s], low[s]) << "score " << s + 1 << " at tolerance " << tolerance;
            }
            EXPECT_EQ(tolerant.SpanScore, tolerant.SpanScoreBlock1 + tolerant.SpanScoreBlock2 +
                                              tolerant.SpanScoreBlock3);
        }
    }
}

TEST(ComputeTolerantScoresTest, LineOneAtToleranceOne) {
    struct Row {
        const char* name;
        Boxes key;
        Boxes boxes;
        std::int32_t any;
        std::int32_t right;
        std::int32_t span;
    };
    const Row rows[] = {
        {"slips in place make the whole line",
         {"BOOM", "FIETS", "HUIS"},
         {"BOM", "FIEST", "HIUS", "", "", ""},
         3,
         3,
         3},
        {"a slip and the word itself are one word",
         {"BOOM", "FIETS", "HUIS"},
         {"BOM", "BOOM", "", "", "", ""},
         1,
         1,
         0},
        {"one box counts once, though near two key words",
         {"HUIS", "HUID", "KAT"},
         {"HUIT", "", "", "", "", ""},
         1,
         1,
         0},
        {"an exact match keeps its key word from a slip before it",
         {"ABCD", "ABC", "KAT"},
         {"ABC", "ABCD", "", "", "", ""},
         2,
         1,
         0},
        {"a key word repeated is credited once",
         {"BOOM", "BOOM", "HUIS"},
         {"BOM", "BOOM", "HUIS", "", "", ""},
         2,
         3,
         3},
        {"short words are not forgiven",
         {"KAT", "PEN", "HUIS"},
         {"KAP", "PEN", "HUIS", "", "", ""},
         2,
         2,
         0},
        {"an empty key word takes only an empty box",
         {"BOOM", "FIETS", ""},
         {"BOOM", "FIETS", "X", "", "", ""},
         3,
         2,
         0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WordGrid key = testing::KeyGridOfWords();
        WordGrid answers;
        for (int k = 1; k <= BoxCount; ++k) {
            key.At(1, k) = Word10(k <= 3 ? row.key[static_cast<std::size_t>(k - 1)] : "");
            answers.At(1, k) = Word10(row.boxes[static_cast<std::size_t>(k - 1)]);
        }
        const ScoreSet scores = ComputeTolerantScores(answers, key, 1);
        EXPECT_EQ(scores.AnyPositionScore, row.any);
        EXPECT_EQ(scores.RightPositionScore, row.right);
        EXPECT_EQ(scores.SpanScore, row.span);
        EXPECT_EQ(scores.SpanScoreBlock1, row.span);
    }
}

}  // namespace
}  // namespace woordreeks
