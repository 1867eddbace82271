// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace woordreeks {

inline constexpr int LineCount = 15;
inline constexpr int BoxCount = 6;
inline constexpr int MaxWordLength = 10;
inline constexpr int BoxTotal = LineCount * BoxCount;

// Words of the test, one per line of the answer-key file.
inline constexpr int KeyWordCount = 60;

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

// Place (from 0) of box `box` of line `line` (both from 1) among the 90 boxes
// in line order: line 1 boxes 1 to 6, then line 2, and so on. The sheet hands
// its texts to the save in this order.
constexpr std::size_t BoxIndex(int line, int box) {
    return static_cast<std::size_t>((line - 1) * BoxCount + (box - 1));
}

// The line and box (both from 1) of the box at index (0 to 89).
struct BoxPlace {
    int line;
    int box;
};
constexpr BoxPlace BoxAt(std::size_t index) {
    const int n = static_cast<int>(index);
    return {n / BoxCount + 1, n % BoxCount + 1};
}

// The key file holds the words line by line in the order they were shown:
// first the words of line 1, then those of line 2, and so on. Key word n
// (from 1) is the word on line n of the file.
constexpr int FirstKeyWordOfLine(int line) {
    int index = 1;
    for (int before = 1; before < line; ++before) {
        index += SetSizeTable[before];
    }
    return index;
}

// The key word (1 to 60) shown as word `word` (from 1) of test line `line`.
constexpr int KeyWordIndex(int line, int word) {
    return FirstKeyWordOfLine(line) + word - 1;
}

// The test line and the word within its series (both from 1) of key word
// index (1 to 60).
struct KeyPosition {
    int line;
    int word;
};
constexpr KeyPosition KeyWordPosition(int index) {
    int line = 1;
    while (line < LineCount && index >= FirstKeyWordOfLine(line + 1)) {
        ++line;
    }
    return {line, index - FirstKeyWordOfLine(line) + 1};
}

static_assert(FirstKeyWordOfLine(LineCount) + SetSizeTable[LineCount] - 1 == KeyWordCount);

}  // namespace woordreeks
