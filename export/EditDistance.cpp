// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/EditDistance.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace woordreeks {

// Lowrance and Wagner's algorithm: besides the usual edit table it keeps,
// for each character, the last row in which it stood in a, so that a swap
// may span the characters inserted or deleted between its two ends.
int DamerauLevenshtein(std::string_view a, std::string_view b) {
    const std::size_t rows = a.size() + 2;
    const std::size_t columns = b.size() + 2;
    const int infinity = static_cast<int>(a.size() + b.size());
    std::vector<int> table(rows * columns, 0);
    const auto at = [&](std::size_t i, std::size_t j) -> int& { return table[i * columns + j]; };

    at(0, 0) = infinity;
    for (std::size_t i = 0; i <= a.size(); ++i) {
        at(i + 1, 0) = infinity;
        at(i + 1, 1) = static_cast<int>(i);
    }
    for (std::size_t j = 0; j <= b.size(); ++j) {
        at(0, j + 1) = infinity;
        at(1, j + 1) = static_cast<int>(j);
    }
    std::array<std::size_t, 256> lastRowOf{};
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t lastMatchColumn = 0;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t swapRow = lastRowOf[static_cast<unsigned char>(b[j - 1])];
            const std::size_t swapColumn = lastMatchColumn;
            int cost = 1;
            if (a[i - 1] == b[j - 1]) {
                cost = 0;
                lastMatchColumn = j;
            }
            const int swapped = at(swapRow, swapColumn) + static_cast<int>(i - swapRow - 1) + 1 +
                                static_cast<int>(j - swapColumn - 1);
            at(i + 1, j + 1) =
                std::min({at(i, j) + cost, at(i + 1, j) + 1, at(i, j + 1) + 1, swapped});
        }
        lastRowOf[static_cast<unsigned char>(a[i - 1])] = i;
    }
    return at(a.size() + 1, b.size() + 1);
}

}  // namespace woordreeks
