// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace woordreeks {

// The lock file that LibreOffice (and OpenOffice before it) keeps beside a
// document while it has it open: ".~lock.<name>#" in the document's folder,
// on Linux and Windows alike. On Linux the spreadsheet's kernel lock does not
// last (it takes a record lock at the load and loses it at once, when it
// closes another descriptor of the same file), so this file is the one sign
// that it holds a copy of the document that it may later save over it.
std::string OfficeLockFileOf(const std::string& path);

// Whether OfficeLockFileOf(path) exists right now, as anything at all. A stat
// that fails counts as none: the open of path itself tells what is wrong
// there.
bool HasOfficeLockFile(const std::string& path);

}  // namespace woordreeks
