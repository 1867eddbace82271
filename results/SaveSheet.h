// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/SheetFiles.h"
#include "core/TestLayout.h"
#include "results/SaveRun.h"

#include <array>
#include <string>

namespace woordreeks {

// The 90 box texts as typed (UTF-16, as the windows hold them), in line order:
// line 1 boxes 1 to 6, then line 2, and so on.
using Utf16BoxTexts = std::array<std::u16string, BoxTotal>;

// The whole save: the texts turned into Windows-1252 and then into answers,
// the key from the answer-key file, the scores, then the result files.
// Returns once every result file is written and closed; throws the IoError
// of the first failing file operation. No result file is opened before the
// key has been read and closed. run holds what earlier saves of this run
// appended (SaveResults).
void SaveSheet(const Utf16BoxTexts& texts, SaveRun& run, const SheetFiles& files);

}  // namespace woordreeks
