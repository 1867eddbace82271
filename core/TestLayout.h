// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

namespace woordreeks {

inline constexpr int LineCount = 15;
inline constexpr int BoxCount = 6;
inline constexpr int MaxWordLength = 10;
inline constexpr int BoxTotal = LineCount * BoxCount;

// A fixed value per test line, looked up by line number 1 to 15.
struct LineTable {
    std::array<std::int32_t, LineCount> values;

    constexpr std::int32_t operator[](int line) const {
        return values[static_cast<std::size_t>(line - 1)];
    }
};

// Words presented on each line; 60 in all.
inline constexpr LineTable SetSizeTable{{3, 2, 5, 3, 5, 3, 6, 4, 6, 2, 4, 5, 2, 6, 4}};

// Block (1 to 3) of each line; every block has one line of each set size 2 to 6.
inline constexpr LineTable LineBlock{{1, 1, 1, 2, 2, 3, 1, 1, 2, 2, 2, 3, 3, 3, 3}};

}  // namespace woordreeks
