// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "check/FolderCheck.h"

#include <optional>
#include <string>

namespace woordreeks {

struct StartFolder;

// The first line of a check: the folder it inspects, as an absolute path, and
// the name of the file given in its place, where a file was given (dragged
// onto the tool).
// An empty folder is the working folder that the system cannot name.
std::string FolderLine(const std::string& folder, const std::string& givenFile = {});

// Why the check does not inspect the folder it was started in, when that is
// not the folder it was to inspect: for the last line, as the report's
// whyNotInspected. Nothing when it may inspect it.
std::optional<std::string> WhyNotInStartFolder(const StartFolder& start);

// One finding as a line of text for the lab: the file, the line number where
// there is one, error or warning, what is wrong and how to fix it.
std::string FindingText(const Finding& finding);

// The last line of a check: whether the folder is ready.
std::string VerdictText(const FolderReport& report);

// The exit status of a check: 0 ready, 1 not ready, 2 could not look.
int ExitStatus(const FolderReport& report);

}  // namespace woordreeks
