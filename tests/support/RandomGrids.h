// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TestLayout.h"
#include "core/Word10.h"

#include <random>
#include <string_view>

namespace woordreeks::testing {

struct GridPair {
    WordGrid answerGrid;
    WordGrid keyGrid;
};

// An answer grid and a key grid drawn at random from a few words, so that
// what makes the scoring subtle happens often: key words repeated within a
// line, empty key words, answers repeated, answers beyond the set size,
// near misses (one letter changed, dropped, added or swapped), empty boxes.
inline GridPair RandomGrids(std::mt19937& random) {
    static constexpr std::string_view Words[] = {
        "BOOM",     "BOM",  "BOOMS", "OBOM", "FIETS", "FEITS",    "FIETSEN",
        "HUIS",     "HUID", "KAT",   "KAP",  "",      "ABCDEFGH", "ABCDEFHG",
        "BADCFEHG", "CA",   "ABC",   "PEN",  "PEEN",  "KAMERAAD", "KAMERADEN"};
    std::uniform_int_distribution<std::size_t> anyWord(0, std::size(Words) - 1);
    GridPair grids;
    for (int line = 1; line <= LineCount; ++line) {
        for (int k = 1; k <= SetSizeTable[line]; ++k) {
            grids.keyGrid.At(line, k) = Word10(Words[anyWord(random)]);
        }
        std::uniform_int_distribution<int> anyKey(1, SetSizeTable[line]);
        for (int box = 1; box <= BoxCount; ++box) {
            grids.answerGrid.At(line, box) = random() % 2 == 0
                                                 ? grids.keyGrid.At(line, anyKey(random))
                                                 : Word10(Words[anyWord(random)]);
        }
    }
    return grids;
}

}  // namespace woordreeks::testing
