// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Word10.h"

#include <string>

namespace woordreeks {

// Reads the 60 key words of the file at path (ReadKeyWords) into the boxes 1
// to SetSizeTable of each line; the other boxes stay empty. Reads no further
// than the last byte of the 60th word. Throws IoError from the open, a read
// or the close; the file is closed on every path.
WordGrid LoadAnswerKey(const std::string& path);

}  // namespace woordreeks
