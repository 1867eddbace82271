// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "check/FolderFixture.h"

#include <string>
#include <vector>

namespace woordreeks::testing {

// As RunCheck, started the way Explorer starts a program from a shortcut
// (.lnk): its startup information names the shortcut.
CheckRun RunCheckFromShortcut(const std::string& shortcut, const std::string& workingFolder);

// Runs woordreeks-check on this process's console, which it then shares, as a
// program started from a Command Prompt shares the shell's; its output stays
// on the console. The exit status, or -1 when it could not be started.
int RunCheckOnThisConsole(const std::vector<std::string>& args);

// Makes a shortcut to woordreeks-check.exe whose "Start in" is workingFolder.
// Whether it could be saved.
bool MakeCheckShortcut(const std::string& shortcut, const std::string& workingFolder);

}  // namespace woordreeks::testing
