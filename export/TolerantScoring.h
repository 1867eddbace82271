// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Scoring.h"
#include "core/Word10.h"

#include <cstddef>

// Scores that count an answer a few edits away from its key word as that key
// word, for re-scoring with spelling slips forgiven.
namespace woordreeks {

// The most edits (DamerauLevenshtein) by which an answer may differ from a
// key word of keyLength characters and still count as it, at tolerance N:
// N, but no more than one per four characters of the key word, so none for
// a word of 1 to 3 characters (one letter turns KAT into KAP or KAM), at
// most one for 4 to 7 and at most two for 8 to 10. An empty answer never
// counts as a key word that is not empty.
int AllowedEdits(std::size_t keyLength, int tolerance);

// Whether answer counts as key at this tolerance: their distance is at most
// AllowedEdits for the key. At tolerance 0 exactly when they are equal.
bool CountsAs(const Word10& answer, const Word10& key, int tolerance);

// The six scores with "equals" read as CountsAs, each line on its own:
//  - any position: boxes 1 to 6 are taken in order; a box is credited with
//    a key word of its line (key positions 1 to SetSizeTable) whose text no
//    earlier box of the line was credited with: the one its answer equals if
//    there is one, else the first in key order that it counts as. A box is
//    credited once at most, a key word's text once per line at most;
//  - right position: each key position whose box's answer counts as its key
//    word;
//  - span scores: the set size of each line whose key positions all count
//    so, added to the total and to the line's block.
// At tolerance 0 this is ComputeScores: a box is then credited exactly when
// its answer equals a key word of its line and no earlier box holds that
// answer. A larger tolerance never lowers a score, as every answer that
// equals a key word is still credited with it or its text is taken already.
ScoreSet ComputeTolerantScores(const WordGrid& answerGrid, const WordGrid& keyGrid, int tolerance);

}  // namespace woordreeks
