// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace woordreeks::testing {

// One run of a command-line program.
struct ToolRun {
    int status = -1;  // the exit status; -1 when it did not end by itself
    std::string out;  // standard output, byte for byte
    std::string err;  // standard error
};

// How a program is started, besides its arguments.
struct ToolStart {
    std::string workingFolder;  // UTF-8; the test's own when empty
    // Standard error into the same file as standard output, so that the lines
    // of the two stand in the order written, as on a console; err stays empty.
    bool errorIntoOutput = false;
};

// Runs program (a path, UTF-8) with args, as start says, with standard input
// empty, standard output and error each into a file of its own, and no
// display in its environment (DISPLAY and WAYLAND_DISPLAY removed where they
// exist), so that a program that should not reach its windows cannot. One
// source per system.
ToolRun RunTool(const std::string& program, const std::vector<std::string>& args,
                const ToolStart& start = {});

// The path of name beside the running test program: where the Windows
// build copies the programs a test starts. UTF-8.
std::string BesideTestProgram(const std::string& name);

}  // namespace woordreeks::testing
