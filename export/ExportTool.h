// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace woordreeks {

// The whole of woordreeks-export, given the arguments after its name: reads
// the file through a read-only open that takes no lock (a save going on
// meanwhile is not disturbed, and the file is never written), writes the
// table to standard output or the output file and the messages to standard
// error. Returns the exit status: 0 every line exported, 1 some left out, 2
// a wrong command line or a file that could not be read or written.
int RunExport(const std::vector<std::string>& args);

}  // namespace woordreeks
