// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "check/FolderCheck.h"

#include <string>

namespace woordreeks {

// One finding as a line of text for the lab: the file, the line number where
// there is one, error or warning, what is wrong and how to mend it.
std::string FindingText(const Finding& finding);

// The last line of a check: whether the folder is ready.
std::string VerdictText(const FolderReport& report);

// The exit status of a check: 0 ready, 1 not ready, 2 could not look.
int ExitStatus(const FolderReport& report);

}  // namespace woordreeks
