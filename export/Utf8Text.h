// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace woordreeks {

// Windows-1252 bytes as UTF-8 text. The five bytes the code page leaves
// unassigned become the control characters of the same value, as Windows
// itself reads them and as the save writes those characters, so no byte is
// lost.
std::string Utf8FromWindows1252(std::string_view bytes);

}  // namespace woordreeks
