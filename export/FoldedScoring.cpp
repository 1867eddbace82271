// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/FoldedScoring.h"

#include "core/TestLayout.h"
#include "core/Windows1252.h"

#include <string>

namespace woordreeks {

WordGrid FoldedGrid(const WordGrid& grid) {
    WordGrid folded;
    for (int line = 1; line <= LineCount; ++line) {
        for (int box = 1; box <= BoxCount; ++box) {
            std::string word = grid.At(line, box).str();
            for (char& byte : word) {
                byte = FoldCaseAndAccent(byte);
            }
            folded.At(line, box) = Word10(word);
        }
    }
    return folded;
}

ScoreSet ComputeFoldedScores(const WordGrid& answerGrid, const WordGrid& keyGrid) {
    return ComputeScores(FoldedGrid(answerGrid), FoldedGrid(keyGrid));
}

}  // namespace woordreeks
