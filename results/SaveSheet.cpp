// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/SaveSheet.h"

#include "core/Answers.h"
#include "core/Scoring.h"
#include "core/Windows1252.h"
#include "results/AnswerKeyFile.h"
#include "results/SaveResults.h"

namespace woordreeks {

void SaveSheet(const Utf16BoxTexts& texts, SaveRun& run, const SheetFiles& files) {
    Windows1252BoxTexts bytes;
    for (std::size_t n = 0; n < texts.size(); ++n) {
        bytes[n] = ToWindows1252(texts[n]);
    }
    WordGrid answerGrid = FillAnswerGrid(bytes);
    WordGrid keyGrid = LoadAnswerKey(files.answerKey);
    ScoreSet scores = ComputeScores(answerGrid, keyGrid);
    SaveResults(scores, {keyGrid, bytes}, run, files);
}

}  // namespace woordreeks
