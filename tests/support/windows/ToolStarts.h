// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/ToolRun.h"

#include <string>
#include <vector>

// The two other ways a lab's Windows starts a command-line tool.
namespace woordreeks::testing {

// As RunTool with no arguments, started the way Explorer starts a program
// from a shortcut (.lnk): its startup information names shortcut (UTF-8).
ToolRun RunToolFromShortcut(const std::string& program, const std::string& shortcut,
                            const ToolStart& start);

// Runs program on this process's console, which it then shares, as a program
// started from a Command Prompt shares the shell's; its output stays on the
// console. The exit status, or -1 when it could not be started.
int RunToolOnThisConsole(const std::string& program, const std::vector<std::string>& args);

}  // namespace woordreeks::testing
