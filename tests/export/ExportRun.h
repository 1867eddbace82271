// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace woordreeks::testing {

// One run of the real woordreeks-export.
struct ProgramRun {
    int status = -1;
    std::string out;  // standard output, byte for byte
    std::string err;  // standard error
};

// Runs woordreeks-export with args in workingFolder, standard input empty,
// standard output and error each into a file of its own. One source per
// system.
ProgramRun RunExportProgram(const std::vector<std::string>& args, const std::string& workingFolder);

}  // namespace woordreeks::testing
