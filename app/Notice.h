// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace woordreeks {

// What the program tells its user instead of showing its windows. Each
// operating system has its own wording and its own way of showing it.
enum class Notice {
    Usage,               // --help
    Version,             // --version; detail: the version
    Misuse,              // detail: the reader's line ("unrecognized option '-x'")
    UnexpectedArgument,  // detail: the first argument not taken
    NoDisplay,           // neither DISPLAY nor WAYLAND_DISPLAY is set
    DisplayFailed,       // detail: the toolkit's reason
};

// The program's title for its notices, from the running program's file the
// way the application object takes it (argv0 where the system has no better
// source).
std::string NoticeTitle(const char* argv0);

// Shows a notice: on POSIX systems a text on standard output (Usage,
// Version) or one line on standard error (the others); on Windows, where a
// window program has no console, a message box with the title as its
// caption, returning once it is dismissed. details fill the text's
// placeholders in order. Never fails.
void ShowNotice(Notice notice, const std::string& title, const std::vector<std::string>& details);

}  // namespace woordreeks
