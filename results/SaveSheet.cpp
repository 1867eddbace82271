#include "results/SaveSheet.h"

#include "core/AnswerKey.h"
#include "core/Scoring.h"

namespace woordreeks {
namespace {

void Save(const std::string& keyPath, const ResultPaths& paths, const SheetTexts& texts,
          const std::function<void()>& closeSheet, SaveMemory& memory) {
    WordGrid AnswerGrid = FillAnswerGrid(texts);
    WordGrid KeyGrid = LoadAnswerKey(keyPath);
    ScoreSet scores = ComputeScores(AnswerGrid, KeyGrid);
    SaveResults(scores, memory, paths);
    closeSheet();
}

}  // namespace

void SaveSheet(const SheetTexts& texts, const std::function<void()>& closeSheet,
               SaveMemory& memory) {
    Save(AnswerKeyFileName, ResultPaths{}, texts, closeSheet, memory);
}

void SaveSheetIn(const std::string& dir, const SheetTexts& texts,
                 const std::function<void()>& closeSheet, SaveMemory& memory) {
    ResultPaths paths{dir + "/" + ResultsTableFileName, dir + "/" + ParticipantFileName};
    Save(dir + "/" + AnswerKeyFileName, paths, texts, closeSheet, memory);
}

}  // namespace woordreeks
