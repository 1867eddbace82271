// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TestLayout.h"
#include "core/Word10.h"

#include <array>
#include <cstdint>

namespace woordreeks {

// The six scores of one sheet, in the order every file writes them.
inline constexpr int ScoreCount = 6;

struct ScoreSet {
    std::int32_t AnyPositionScore = 0;
    std::int32_t RightPositionScore = 0;
    std::int32_t SpanScore = 0;
    std::int32_t SpanScoreBlock1 = 0;
    std::int32_t SpanScoreBlock2 = 0;
    std::int32_t SpanScoreBlock3 = 0;

    std::array<std::int32_t, ScoreCount> InOrder() const {
        return {AnyPositionScore, RightPositionScore, SpanScore,
                SpanScoreBlock1,  SpanScoreBlock2,    SpanScoreBlock3};
    }

    friend bool operator==(const ScoreSet&, const ScoreSet&) = default;
};

// Scores normalised answers against the key. Only boxes 1 to SetSizeTable of
// each key line are read. Cannot fail.
ScoreSet ComputeScores(const WordGrid& answerGrid, const WordGrid& keyGrid);

// Adds what one line's key positions give: inPlace, how many of positions 1
// to SetSizeTable[line] hold their key word, to RightPositionScore; where all
// of them do, the set size to SpanScore and to the score of the line's block
// (LineBlock). Every way of scoring a sheet counts its lines through this.
void TallyRightPositions(ScoreSet& scores, int line, std::int32_t inPlace);

// Which boxes the any-position count credited, at BoxIndex(line, box): each
// of them added 1 to AnyPositionScore, and no other box added anything.
using CreditedBoxes = std::array<bool, BoxTotal>;

// The same scores, and in credited which boxes the any-position count
// credited (every element is overwritten).
ScoreSet ComputeScores(const WordGrid& answerGrid, const WordGrid& keyGrid,
                       CreditedBoxes& credited);

}  // namespace woordreeks
