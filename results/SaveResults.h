// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Scoring.h"
#include "core/SheetFiles.h"

namespace woordreeks {

// Appends the results line (the participant record file's lines, then the six
// scores, each followed by a comma, then CR LF) to the results table, then the
// six scores as lines of their own to the participant record file.
//
// The results line is skipped when the table already ends with exactly that
// line: a save that got as far as the table before it failed or was cut off,
// in this run or an earlier one, is then completed rather than repeated.
//
// Each append is all or nothing and reaches the disk before its file is
// closed. Throws the IoError of the first failing operation. Every file it
// opened is closed by then, and the append that failed is cut back to its old
// size; a results line completed before a later failure stays in the table.
void SaveResults(const ScoreSet& scores, const SheetFiles& files = {});

}  // namespace woordreeks
