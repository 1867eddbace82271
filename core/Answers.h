// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TestLayout.h"
#include "core/Word10.h"

#include <array>
#include <string>

namespace woordreeks {

// The 90 box texts as Windows-1252 bytes, in line order: line 1 boxes 1 to 6,
// then line 2, and so on.
// Text n (from 0) belongs to the box BoxAt(n).
using Windows1252BoxTexts = std::array<std::string, BoxTotal>;

// Removes every blank (0x20) and turns 'a'..'z' into 'A'..'Z'; every other
// byte, accented letters and tabs included, stays as it is.
Word10 NormaliseWord(const Word10& word);

// The participant's answers as they are scored: each text truncated to ten bytes
// first, then normalised. Cannot fail.
WordGrid FillAnswerGrid(const Windows1252BoxTexts& texts);

}  // namespace woordreeks
