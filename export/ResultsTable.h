// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/StudyData.h"

#include <functional>

namespace woordreeks {

class ByteSource;

// Reads ketres.txt as the save writes it and hands each line to row, in
// order: split into lines by the program's rules (an LF ends a line, a CR is
// never part of one, the last needs no LF, a Ctrl-Z is text), nothing
// quoted, every field followed by a comma. The six scores are the last six
// fields, when the line ends with the comma after them and each is a whole
// number. A line of any length costs no more memory than a short one: only
// its first bytes, its digest and the last fields are kept. Throws IoError
// when reading fails. Returns the bytes read.
std::int64_t ReadResultsTable(ByteSource& bytes, const std::function<void(ResultsRow)>& row);

}  // namespace woordreeks
