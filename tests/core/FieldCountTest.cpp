// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FieldCount.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>

namespace woordreeks {
namespace {

TEST(UsualFieldCountTest, TheCountMostLinesHave) {
    const struct {
        const char* name;
        std::map<std::int64_t, std::int64_t> linesWithFields;
        std::int64_t lastLineFields;
        std::int64_t usual;
    } rows[] = {
        {"one count", {{8, 5}}, 8, 8},
        {"the last line is the odd one", {{8, 5}, {9, 1}}, 9, 8},
        {"the last line's count has most", {{7, 2}, {8, 3}, {9, 1}}, 8, 8},
        {"a tie with the last line's count", {{8, 2}, {9, 2}}, 8, 8},
        {"a tie with the last line's count, the larger", {{8, 2}, {9, 2}}, 9, 9},
        {"a tie without the last line's count", {{7, 3}, {8, 1}, {9, 3}}, 8, 7},
        {"more lines than a tie of others", {{7, 2}, {8, 2}, {12, 3}}, 7, 12},
        {"no fields at all", {{0, 4}}, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(UsualFieldCount(row.linesWithFields, row.lastLineFields), row.usual);
    }
}

}  // namespace
}  // namespace woordreeks
