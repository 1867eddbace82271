// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Answers.h"

#include "core/TestLayout.h"
#include "core/Word10.h"
#include "support/SheetData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace woordreeks {
namespace {

using namespace std::string_view_literals;

TEST(LayoutTest, SetSizesAndBlocksOfEveryLine) {
    struct Row {
        int line;
        int setSize;
        int block;
    };
    const Row rows[] = {
        {1, 3, 1},  {2, 2, 1},  {3, 5, 1},  {4, 3, 2},  {5, 5, 2},
        {6, 3, 3},  {7, 6, 1},  {8, 4, 1},  {9, 6, 2},  {10, 2, 2},
        {11, 4, 2}, {12, 5, 3}, {13, 2, 3}, {14, 6, 3}, {15, 4, 3},
    };
    ASSERT_EQ(std::size(rows), static_cast<std::size_t>(LineCount));
    for (const Row& row : rows) {
        SCOPED_TRACE("line " + std::to_string(row.line));
        EXPECT_EQ(SetSizeTable[row.line], row.setSize);
        EXPECT_EQ(LineBlock[row.line], row.block);
    }
}

TEST(LayoutTest, EveryBlockHoldsOneLineOfEachSetSize) {
    int total = 0;
    for (int block = 1; block <= 3; ++block) {
        SCOPED_TRACE("block " + std::to_string(block));
        std::vector<int> sizes;
        for (int line = 1; line <= LineCount; ++line) {
            if (LineBlock[line] == block) {
                sizes.push_back(SetSizeTable[line]);
                total += SetSizeTable[line];
            }
        }
        std::sort(sizes.begin(), sizes.end());
        EXPECT_EQ(sizes, (std::vector<int>{2, 3, 4, 5, 6}));
    }
    EXPECT_EQ(total, 60);
}

TEST(Word10Test, EqualityIsLengthAndBytesAfterTruncation) {
    struct Row {
        const char* name;
        std::string_view a;
        std::string_view b;
        bool equal;
    };
    const Row rows[] = {
        {"same bytes", "BOOM", "BOOM", true},
        {"case is not folded", "BOOM", "boom", false},
        {"a trailing blank counts", "BOOM", "BOOM ", false},
        {"a leading blank counts", " BOOM", "BOOM", false},
        {"empty equals empty", "", "", true},
        {"a NUL byte is a character", "\0"sv, "", false},
        {"bytes after a NUL count", "A\0B"sv, "A\0C"sv, false},
        {"accented letters are bytes", "CAF\xE9", "CAF\xC9", false},
        {"high bytes equal themselves", "\x80\xFF\x1A", "\x80\xFF\x1A", true},
        {"longer texts equal once truncated", "ABCDEFGHIJX", "ABCDEFGHIJY", true},
        {"truncated text equals its first ten", "VERJAARDAGEN", "VERJAARDAG", true},
        {"nine is not ten", "ABCDEFGHI", "ABCDEFGHIJ", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Word10(row.a) == Word10(row.b), row.equal);
        EXPECT_EQ(Word10(row.b) == Word10(row.a), row.equal);
    }
}

TEST(Word10Test, KeepsTheFirstTenBytesOfALongerText) {
    Word10 word("abcdefghijklmnop");
    EXPECT_EQ(word.size(), 10u);
    EXPECT_EQ(word.view(), "abcdefghij");
    EXPECT_TRUE(Word10("").empty());
    EXPECT_EQ(Word10("A\0B"sv).size(), 3u);
}

TEST(NormaliseWordTest, RemovesBlanksAndUppercasesOnlyAsciiLetters) {
    struct Row {
        const char* name;
        std::string_view in;
        std::string_view out;
    };
    const Row rows[] = {
        {"blanks around", " hond ", "HOND"},
        {"blank inside", "ijs bal", "IJSBAL"},
        {"mixed case", "kAt", "KAT"},
        {"every ASCII letter", "azAZmn", "AZAZMN"},
        {"bytes next to the letter ranges", "`{@[", "`{@["},
        {"blanks only", "          ", ""},
        {"empty", "", ""},
        {"digits and punctuation stay", "12-b", "12-B"},
        {"accented small letter stays", "caf\xE9", "CAF\xE9"},
        {"accented capital stays", "\xC9t\xE9", "\xC9T\xE9"},
        {"tab stays", "a\tb", "A\tB"},
        {"non-breaking space (octal 240) stays", "a\240b", "A\240B"},
        {"NUL stays", "a\0b"sv, "A\0B"sv},
        {"other control bytes stay", "\x1A\r\n", "\x1A\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(NormaliseWord(Word10(row.in)), Word10(row.out));
    }
}

TEST(NormaliseWordTest, AccentedLetterKeepsItsCaseSoCafeDiffers) {
    EXPECT_FALSE(NormaliseWord(Word10("caf\xE9")) == Word10("CAF\xC9"));
}

TEST(FillAnswerGridTest, TruncatesToTenBeforeNormalising) {
    struct Row {
        const char* name;
        std::string_view text;
        std::string_view word;
    };
    const Row rows[] = {
        {"twelve letters", "abcdefghijkl", "ABCDEFGHIJ"},
        {"blank inside the first ten", "ab cdefghijk", "ABCDEFGHI"},
        {"blanks beyond the tenth byte", "abcdefghij  ", "ABCDEFGHIJ"},
        {"ten blanks then a letter", "          x", ""},
        {"exactly ten with blanks", " hond     ", "HOND"},
        {"empty box", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Windows1252BoxTexts texts{};
        texts[0] = std::string(row.text);
        EXPECT_EQ(FillAnswerGrid(texts).At(1, 1), Word10(row.word));
    }
}

TEST(FillAnswerGridTest, TextsGoToTheirLineAndBoxInLineOrder) {
    Windows1252BoxTexts texts;
    for (int line = 1; line <= LineCount; ++line) {
        for (int box = 1; box <= BoxCount; ++box) {
            texts[BoxIndex(line, box)] = "l" + std::to_string(line) + "b" + std::to_string(box);
        }
    }
    WordGrid grid = FillAnswerGrid(texts);
    for (int line = 1; line <= LineCount; ++line) {
        for (int box = 1; box <= BoxCount; ++box) {
            SCOPED_TRACE("line " + std::to_string(line) + " box " + std::to_string(box));
            EXPECT_EQ(grid.At(line, box).view(),
                      "L" + std::to_string(line) + "B" + std::to_string(box));
        }
    }
}

TEST(FillAnswerGridTest, LastTextIsLine15Box6AndText55IsLine10Box1) {
    Windows1252BoxTexts texts{};
    texts[89] = "edit15_6";
    texts[54] = "edit10_1";
    WordGrid grid = FillAnswerGrid(texts);
    EXPECT_EQ(grid.At(15, 6).view(), "EDIT15_6");
    EXPECT_EQ(grid.At(10, 1).view(), "EDIT10_1");
    EXPECT_TRUE(grid.At(15, 5).empty());
    EXPECT_TRUE(grid.At(9, 6).empty());
}

}  // namespace
}  // namespace woordreeks
