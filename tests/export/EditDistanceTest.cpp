// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/EditDistance.h"

#include <gtest/gtest.h>

#include <string_view>

namespace woordreeks {
namespace {

TEST(DamerauLevenshteinTest, CountsTheFewestEdits) {
    struct Row {
        std::string_view a;
        std::string_view b;
        int distance;
    };
    const Row rows[] = {
        {"", "", 0},
        {"", "BOOM", 4},
        {"BOOM", "BOOM", 0},
        {"BOOM", "BOM", 1},     // a letter left out
        {"BOOM", "BOOMS", 1},   // one added
        {"KAT", "KAP", 1},      // one changed
        {"FIETS", "FEITS", 1},  // two neighbours swapped
        {"FIETS", "FIEST", 1},
        {"BOOM", "OBMO", 2},  // two swaps
        {"CA", "ABC", 2},     // a swap edited again: the unrestricted distance
        {"ABCDEF", "BADCFE", 3},
        {"BOOM", "HUIS", 4},
        {"boom", "BOOM", 4},        // no case folded: bytes are compared
        {"CAF\xE9", "CAF\xC9", 1},  // nor accents
        {"KAMERAAD", "KAMERADEN", 3},
        {"ABCDEFGHIJ", "JIHGFEDCBA", 9},  // only the middle pair swapped
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.a) + " / " + std::string(row.b));
        EXPECT_EQ(DamerauLevenshtein(row.a, row.b), row.distance);
        EXPECT_EQ(DamerauLevenshtein(row.b, row.a), row.distance);
    }
}

}  // namespace
}  // namespace woordreeks
