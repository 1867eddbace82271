// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Scoring.h"
#include "core/Word10.h"

// Scores with case and accents folded, to show what the program's rule, by
// which only 'a' to 'z' are made capitals, cost a sheet.
namespace woordreeks {

// The grid with FoldCaseAndAccent applied to every byte of every word.
WordGrid FoldedGrid(const WordGrid& grid);

// The program's own scores (ComputeScores) of the answers and the key
// words, both folded first: an answer typed as "caf\xE9" (small e acute)
// counts as the key word "CAF\xC9", and so does "cafe"; a key word written
// in small letters counts as well. Blanks in a key word stay, so such a
// word still counts as no answer. Never below ComputeScores for the same
// grids, except where two key words of a line fold to one word and so are
// one word here, as a key word that stands twice on a line is.
ScoreSet ComputeFoldedScores(const WordGrid& answerGrid, const WordGrid& keyGrid);

}  // namespace woordreeks
