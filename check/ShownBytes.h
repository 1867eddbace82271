// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace woordreeks {

// Bytes as the program takes them, Windows-1252, between single quotes for a
// terminal that shows UTF-8; a byte with no character to show (a control, or
// one the code page leaves unassigned) is written as <hex>, so that a tab or
// a stray byte can be seen.
std::string Shown(std::string_view bytes);

// Whether a well-formed UTF-8 sequence of two to four bytes starts before
// position `before`: the mark of a file saved as UTF-8. Windows-1252 text
// almost never holds one, since its accented letters stand alone.
bool HasUtf8Sequence(std::string_view text, std::size_t before);

}  // namespace woordreeks
