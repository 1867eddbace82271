// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Answers.h"
#include "results/SaveSheet.h"

// The sheet's texts as the save takes them, typed in UTF-16: apart from the
// test data so that the rest stays free of the result files.
namespace woordreeks::testing {

// The texts as the sheet's boxes hold them. Only for ASCII texts, whose bytes
// are their own UTF-16 units; any other byte aborts, so that no test hands the
// save a text other than the one it meant.
Utf16BoxTexts Typed(const Windows1252BoxTexts& texts);

}  // namespace woordreeks::testing
