// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace woordreeks {

// Asks the desktop to open the file at path (UTF-8) in its browser, as a
// double click would: xdg-open on Linux, the shell's "open" on Windows.
// Returns an empty text when the desktop took it, else what went wrong.
std::string OpenInBrowser(const std::string& path);

}  // namespace woordreeks
