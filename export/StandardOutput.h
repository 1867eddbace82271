// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace woordreeks {

// Writes bytes to standard output exactly as they are: on Windows, where the
// C library would turn each LF into CR LF, standard output is switched to
// binary first. Returns false when the write fails.
bool WriteStandardOutput(std::string_view bytes);

// Writes out what is buffered; false when that, or an earlier write, failed.
bool FlushStandardOutput();

}  // namespace woordreeks
