#pragma once

#include "core/Answers.h"
#include "results/SaveResults.h"

#include <functional>
#include <string>

namespace woordreeks {

// The whole save: answers from the 90 texts, the key from the answer-key
// file, the scores, both result files, then closeSheet. Throws the IoError of
// the first failing file operation, before closeSheet runs.
void SaveSheet(const SheetTexts& texts, const std::function<void()>& closeSheet,
               SaveMemory& memory);

// The same, with every file taken from dir (tests and benchmarks).
void SaveSheetIn(const std::string& dir, const SheetTexts& texts,
                 const std::function<void()>& closeSheet, SaveMemory& memory);

}  // namespace woordreeks
