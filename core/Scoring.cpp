// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Scoring.h"

#include "core/TestLayout.h"

namespace woordreeks {
namespace {

bool FoundInLine(const WordGrid& grid, int line, const Word10& word) {
    for (int box = 1; box <= BoxCount; ++box) {
        if (grid.At(line, box) == word) {
            return true;
        }
    }
    return false;
}

std::int32_t& BlockScore(ScoreSet& scores, int block) {
    switch (block) {
        case 1:
            return scores.SpanScoreBlock1;
        case 2:
            return scores.SpanScoreBlock2;
        default:
            return scores.SpanScoreBlock3;
    }
}

}  // namespace

void TallyRightPositions(ScoreSet& scores, int line, std::int32_t inPlace) {
    scores.RightPositionScore += inPlace;
    if (inPlace == SetSizeTable[line]) {
        scores.SpanScore += SetSizeTable[line];
        BlockScore(scores, LineBlock[line]) += SetSizeTable[line];
    }
}

ScoreSet ComputeScores(const WordGrid& answerGrid, const WordGrid& keyGrid) {
    CreditedBoxes credited;
    return ComputeScores(answerGrid, keyGrid, credited);
}

ScoreSet ComputeScores(const WordGrid& answerGrid, const WordGrid& keyGrid,
                       CreditedBoxes& credited) {
    ScoreSet scores;
    credited.fill(false);

    // No normalised answer holds a blank, so the single blank matches none.
    WordGrid CreditedGrid;
    for (int line = 1; line <= LineCount; ++line) {
        for (int box = 1; box <= BoxCount; ++box) {
            CreditedGrid.At(line, box) = Word10(" ");
        }
    }

    for (int line = 1; line <= LineCount; ++line) {
        for (int j = 1; j <= BoxCount; ++j) {
            const Word10& answer = answerGrid.At(line, j);
            for (int k = 1; k <= SetSizeTable[line]; ++k) {
                if (answer == keyGrid.At(line, k)) {
                    // Judged per answer: an earlier repeat on the line must not
                    // cost a different, correctly recalled word its credit.
                    if (!FoundInLine(CreditedGrid, line, answer)) {
                        ++scores.AnyPositionScore;
                        credited[BoxIndex(line, j)] = true;
                    }
                    CreditedGrid.At(line, j) = answer;
                }
            }
        }
    }

    for (int line = 1; line <= LineCount; ++line) {
        std::int32_t inPlace = 0;
        for (int j = 1; j <= SetSizeTable[line]; ++j) {
            if (answerGrid.At(line, j) == keyGrid.At(line, j)) {
                ++inPlace;
            }
        }
        TallyRightPositions(scores, line, inPlace);
    }
    return scores;
}

}  // namespace woordreeks
