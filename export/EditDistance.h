// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace woordreeks {

// The Damerau-Levenshtein distance between a and b: the fewest insertions,
// deletions, substitutions and swaps of two adjacent characters that turn a
// into b. The unrestricted distance, in which a swapped pair may be edited
// again ("CA" to "ABC" is 2; the optimal-string-alignment distance, which
// edits no substring twice, makes it 3), because only the unrestricted one is
// a metric: no detour through a third word is ever shorter. Each byte is one
// character, as in Windows-1252.
int DamerauLevenshtein(std::string_view a, std::string_view b);

}  // namespace woordreeks
