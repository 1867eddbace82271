// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Scoring.h"

#include "core/Answers.h"
#include "core/TestLayout.h"
#include "core/Word10.h"
#include "support/RandomGrids.h"
#include "support/SheetData.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace woordreeks {

// Shows the six scores by name when a comparison fails.
void PrintTo(const ScoreSet& s, std::ostream* os) {
    *os << "{any " << s.AnyPositionScore << ", right " << s.RightPositionScore << ", span "
        << s.SpanScore << " = " << s.SpanScoreBlock1 << " + " << s.SpanScoreBlock2 << " + "
        << s.SpanScoreBlock3 << "}";
}

namespace {

using testing::KeyGridOfWords;
using testing::KeyWords;
using testing::PerfectSheet;

using Boxes = std::array<std::string_view, BoxCount>;

void SetLine(WordGrid& grid, int line, const Boxes& boxes) {
    for (int box = 1; box <= BoxCount; ++box) {
        grid.At(line, box) = Word10(boxes[static_cast<std::size_t>(box - 1)]);
    }
}

ScoreSet Scores(std::int32_t any, std::int32_t right, std::int32_t block1, std::int32_t block2,
                std::int32_t block3) {
    return {any, right, block1 + block2 + block3, block1, block2, block3};
}

struct LineRow {
    const char* name;
    Boxes boxes;  // "" is an empty box
    std::int32_t any;
    std::int32_t right;
    std::int32_t span;
};

TEST(ComputeScoresTest, Line1AgainstBoomFietsHuis) {
    const LineRow rows[] = {
        {"all three in place", {"BOOM", "FIETS", "HUIS", "", "", ""}, 3, 3, 3},
        {"all three rotated", {"HUIS", "BOOM", "FIETS", "", "", ""}, 3, 0, 0},
        {"third word in box 4", {"BOOM", "FIETS", "", "HUIS", "", ""}, 3, 2, 0},
        {"extra word beyond the set", {"BOOM", "FIETS", "HUIS", "KAT", "", ""}, 3, 3, 3},
        {"same word twice", {"BOOM", "BOOM", "", "", "", ""}, 1, 1, 0},
        {"word in box 6 only", {"", "", "", "", "", "BOOM"}, 1, 0, 0},
        {"first word repeated in box 3", {"BOOM", "FIETS", "BOOM", "", "", ""}, 2, 2, 0},
        {"empty line", {"", "", "", "", "", ""}, 0, 0, 0},
        {"a repeat does not cost a later word its credit",
         {"BOOM", "BOOM", "FIETS", "", "", ""},
         2,
         1,
         0},
        {"a repeat does not cost the word in place its credit",
         {"BOOM", "BOOM", "HUIS", "", "", ""},
         2,
         2,
         0},
        {"repeat first, then the other two", {"BOOM", "BOOM", "FIETS", "HUIS", "", ""}, 3, 1, 0},
        {"whole line repeated beyond the set",
         {"BOOM", "FIETS", "HUIS", "BOOM", "FIETS", "HUIS"},
         3,
         3,
         3},
        {"one word in every box", {"HUIS", "HUIS", "HUIS", "HUIS", "HUIS", "HUIS"}, 1, 1, 0},
    };
    // The standard key: distinct words of capitals and digits, every one of
    // which can be matched.
    WordGrid key = KeyGridOfWords();
    SetLine(key, 1, {"BOOM", "FIETS", "HUIS", "KAT", "KAT", "KAT"});  // boxes 4-6 are never read
    for (const LineRow& row : rows) {
        SCOPED_TRACE(row.name);
        WordGrid answers;
        SetLine(answers, 1, row.boxes);
        EXPECT_EQ(ComputeScores(answers, key), Scores(row.any, row.right, row.span, 0, 0));
    }
}

TEST(ComputeScoresTest, Line15AgainstAKeyLackingItsLastWord) {
    const LineRow rows[] = {
        {"three words, box 4 empty", {"PEN", "LAMP", "STOEL", "", "", ""}, 4, 4, 4},
        {"three words, another word in box 4", {"PEN", "LAMP", "STOEL", "TAFEL", "", ""}, 4, 3, 0},
    };
    WordGrid key = KeyGridOfWords();
    SetLine(key, 15, {"PEN", "LAMP", "STOEL", "", "", ""});
    for (const LineRow& row : rows) {
        SCOPED_TRACE(row.name);
        WordGrid answers;
        SetLine(answers, 15, row.boxes);
        EXPECT_EQ(ComputeScores(answers, key), Scores(row.any, row.right, 0, 0, row.span));
    }
}

TEST(ComputeScoresTest, FullyCorrectSheetScoresEverythingAndAgainTheSame) {
    WordGrid key = KeyGridOfWords();
    WordGrid answers = FillAnswerGrid(PerfectSheet());
    ScoreSet first = ComputeScores(answers, key);
    EXPECT_EQ(first, Scores(60, 60, 20, 20, 20));
    EXPECT_EQ(ComputeScores(answers, key), first);
}

TEST(ComputeScoresTest, EmptySheetScoresNothing) {
    EXPECT_EQ(ComputeScores(WordGrid{}, KeyGridOfWords()), ScoreSet{});
}

TEST(ComputeScoresTest, EachLineCountsForItsOwnBlock) {
    const WordGrid key = KeyGridOfWords();
    for (int line = 1; line <= LineCount; ++line) {
        SCOPED_TRACE("line " + std::to_string(line));
        WordGrid answers;
        for (int k = 1; k <= SetSizeTable[line]; ++k) {
            answers.At(line, k) = key.At(line, k);
        }
        const std::int32_t size = SetSizeTable[line];
        const int block = LineBlock[line];
        EXPECT_EQ(ComputeScores(answers, key),
                  Scores(size, size, block == 1 ? size : 0, block == 2 ? size : 0,
                         block == 3 ? size : 0));
    }
}

TEST(ComputeScoresTest, UnusualKeyWordsOnAnOtherwiseCorrectSheet) {
    struct Row {
        const char* name;
        int line;
        int box;
        std::string_view keyWord;
        std::string_view typed;  // as typed, before normalising
        ScoreSet expected;
    };
    const Row rows[] = {
        {"key word in small letters", 1, 1, "boom", "boom", Scores(59, 59, 17, 20, 20)},
        {"key word with a leading blank", 1, 1, " BOOM", " BOOM", Scores(59, 59, 17, 20, 20)},
        {"key word with an inner blank", 1, 1, "BO OM", "BO OM", Scores(59, 59, 17, 20, 20)},
        {"key word with a trailing blank", 1, 1, "BOOM ", "BOOM ", Scores(59, 59, 17, 20, 20)},
        {"key word mixing case", 9, 6, "Kat", "KAT", Scores(59, 59, 20, 14, 20)},
        {"0x1A key word, 0x1A typed", 15, 4, "\x1A", "\x1A", Scores(60, 60, 20, 20, 20)},
        {"0x1A key word, box left empty", 15, 4, "\x1A", "", Scores(59, 59, 20, 20, 16)},
        {"0x1A key word, two 0x1A typed", 15, 4, "\x1A", "\x1A\x1A", Scores(59, 59, 20, 20, 16)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<std::string> words =
            KeyWords({{KeyWordIndex(row.line, row.box), std::string(row.keyWord)}});
        const WordGrid key = KeyGridOfWords(words);
        Windows1252BoxTexts texts = PerfectSheet(words);
        texts[BoxIndex(row.line, row.box)] = std::string(row.typed);
        EXPECT_EQ(ComputeScores(FillAnswerGrid(texts), key), row.expected);
    }
}

TEST(ComputeScoresTest, ReportsTheBoxesTheAnyPositionCountCredited) {
    struct Row {
        const char* name;
        int line;
        Boxes boxes;
        std::vector<int> credited;  // boxes of the line
    };
    const Row rows[] = {
        {"all three in place", 1, {"BOOM", "FIETS", "HUIS", "", "", ""}, {1, 2, 3}},
        {"all three rotated", 1, {"HUIS", "BOOM", "FIETS", "", "", ""}, {1, 2, 3}},
        {"third word in box 4", 1, {"BOOM", "FIETS", "", "HUIS", "", ""}, {1, 2, 4}},
        {"same word twice: the first", 1, {"BOOM", "BOOM", "", "", "", ""}, {1}},
        {"word in box 6 only", 1, {"", "", "", "", "", "BOOM"}, {6}},
        {"a repeat between two words", 1, {"BOOM", "BOOM", "FIETS", "", "", ""}, {1, 3}},
        {"whole line repeated beyond the set",
         1,
         {"BOOM", "FIETS", "HUIS", "BOOM", "FIETS", "HUIS"},
         {1, 2, 3}},
        {"no word", 1, {"KAT", "", "", "", "", ""}, {}},
        {"the first empty box for an empty key word",
         15,
         {"PEN", "LAMP", "STOEL", "", "", ""},
         {1, 2, 3, 4}},
    };
    WordGrid key = KeyGridOfWords();
    SetLine(key, 1, {"BOOM", "FIETS", "HUIS", "KAT", "KAT", "KAT"});  // boxes 4-6 are never read
    SetLine(key, 15, {"PEN", "LAMP", "STOEL", "", "", ""});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WordGrid answers;
        // Every other line holds something that matches nothing.
        for (int line = 1; line <= LineCount; ++line) {
            SetLine(answers, line, {"X", "X", "X", "X", "X", "X"});
        }
        SetLine(answers, row.line, row.boxes);
        CreditedBoxes credited;
        credited.fill(true);  // every element is to be overwritten
        const ScoreSet scores = ComputeScores(answers, key, credited);
        CreditedBoxes expected{};
        for (int box : row.credited) {
            expected[BoxIndex(row.line, box)] = true;
        }
        EXPECT_EQ(credited, expected);
        EXPECT_EQ(scores, ComputeScores(answers, key));
    }
}

TEST(ComputeScoresTest, CreditedBoxesAddUpToTheAnyPositionScoreOnRandomSheets) {
    std::mt19937 random(1789);
    for (int n = 0; n < 2000; ++n) {
        SCOPED_TRACE("sheet " + std::to_string(n));
        const testing::GridPair grids = testing::RandomGrids(random);
        CreditedBoxes credited;
        const ScoreSet scores = ComputeScores(grids.answerGrid, grids.keyGrid, credited);
        EXPECT_EQ(scores, ComputeScores(grids.answerGrid, grids.keyGrid));
        std::int32_t count = 0;
        for (std::size_t index = 0; index < credited.size(); ++index) {
            if (!credited[index]) {
                continue;
            }
            ++count;
            // Only an answer that equals a key word of its line is credited.
            const BoxPlace place = BoxAt(index);
            bool matches = false;
            for (int k = 1; k <= SetSizeTable[place.line]; ++k) {
                matches = matches || grids.answerGrid.At(place.line, place.box) ==
                                         grids.keyGrid.At(place.line, k);
            }
            EXPECT_TRUE(matches) << "line " << place.line << " box " << place.box;
        }
        EXPECT_EQ(count, scores.AnyPositionScore);
    }
}

}  // namespace
}  // namespace woordreeks
