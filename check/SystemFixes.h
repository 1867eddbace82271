// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace woordreeks {

// The fixes that are commands or steps of the system the check runs on: a lab
// on Windows has no chmod, one on Linux no attrib. One source per system.
// folder is the folder checked, as the check was given it: "." for the one
// it was started in, where a command stands as it is; for any other, a
// command that runs in that folder from wherever it is typed.

// How to let the user who runs the program open name in folder, which may
// not be read (and written too, for a result file). Only a file's owner may
// change its rights: for another user's file the way is through its owner,
// or through copies of one's own.
std::string RightsFix(const std::string& folder, const std::string& name, bool andWrite);

// How to make name in folder writable when it may only be read.
std::string WritableFix(const std::string& folder, const std::string& name);

// A way to save the text file name (corword.txt or vketres.txt), kept in
// encoding (UTF-8 or UTF-16), as Windows-1252 without a byte-order mark.
std::string RecodeFix(const std::string& folder, const std::string& name,
                      const std::string& encoding);

// A way to add a double quote and a line break at the end of name, which
// ends inside a quoted field.
std::string CloseQuoteFix(const std::string& folder, const std::string& name);

// How to delete the lock file lockName that a spreadsheet left in the folder.
std::string RemoveLockFileFix(const std::string& folder, const std::string& lockName);

}  // namespace woordreeks
