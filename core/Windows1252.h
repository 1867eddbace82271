// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace woordreeks {

// Converts UTF-16 text (as the windows hold it) into Windows-1252 bytes, the
// code page of the answer-key files. A character the code page cannot hold,
// a surrogate pair included, becomes one '?'.
std::string ToWindows1252(std::u16string_view text);

}  // namespace woordreeks
