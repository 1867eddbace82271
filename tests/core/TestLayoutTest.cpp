// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TestLayout.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace woordreeks {
namespace {

TEST(BoxIndexTest, EveryBoxHasItsOwnPlaceInLineOrder) {
    std::set<std::size_t> seen;
    std::size_t expected = 0;
    for (int line = 1; line <= LineCount; ++line) {
        for (int box = 1; box <= BoxCount; ++box) {
            SCOPED_TRACE("line " + std::to_string(line) + " box " + std::to_string(box));
            const std::size_t index = BoxIndex(line, box);
            EXPECT_EQ(index, expected++);
            const BoxPlace place = BoxAt(index);
            EXPECT_EQ(place.line, line);
            EXPECT_EQ(place.box, box);
            seen.insert(index);
        }
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(BoxTotal));
    EXPECT_EQ(*seen.rbegin(), 89u);
}

TEST(KeyPositionTest, KeyWordsFollowTheLinesInOrder) {
    struct Row {
        int index;
        int line;
        int word;
    };
    const Row rows[] = {
        {1, 1, 1},  {3, 1, 3},  {4, 2, 1},   {5, 2, 2},   {6, 3, 1},   {12, 4, 2},  {13, 4, 3},
        {27, 7, 6}, {28, 8, 1}, {38, 10, 1}, {56, 14, 6}, {57, 15, 1}, {60, 15, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("key word " + std::to_string(row.index));
        const KeyPosition position = KeyWordPosition(row.index);
        EXPECT_EQ(position.line, row.line);
        EXPECT_EQ(position.word, row.word);
        EXPECT_EQ(KeyWordIndex(row.line, row.word), row.index);
    }
}

TEST(KeyPositionTest, EveryKeyWordRoundTrips) {
    int index = 0;
    for (int line = 1; line <= LineCount; ++line) {
        for (int word = 1; word <= SetSizeTable[line]; ++word) {
            ++index;
            SCOPED_TRACE("key word " + std::to_string(index));
            EXPECT_EQ(KeyWordIndex(line, word), index);
            EXPECT_EQ(KeyWordPosition(index).line, line);
            EXPECT_EQ(KeyWordPosition(index).word, word);
        }
    }
    EXPECT_EQ(index, KeyWordCount);
}

}  // namespace
}  // namespace woordreeks
