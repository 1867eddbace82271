// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/SaveSheet.h"

#include "core/Answers.h"
#include "core/Scoring.h"
#include "core/Windows1252.h"
#include "results/AnswerKeyFile.h"
#include "results/SaveResults.h"

namespace woordreeks {

void SaveSheet(const TypedTexts& texts, const std::function<void()>& closeSheet, SaveRun& run,
               const SheetFiles& files) {
    SheetTexts bytes;
    for (std::size_t n = 0; n < texts.size(); ++n) {
        bytes[n] = ToWindows1252(texts[n]);
    }
    WordGrid AnswerGrid = FillAnswerGrid(bytes);
    WordGrid KeyGrid = LoadAnswerKey(files.answerKey);
    ScoreSet scores = ComputeScores(AnswerGrid, KeyGrid);
    SaveResults(scores, {KeyGrid, bytes}, run, files);
    closeSheet();
}

}  // namespace woordreeks
