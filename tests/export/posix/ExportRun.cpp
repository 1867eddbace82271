// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ExportRun.h"

#include "support/TempDir.h"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace woordreeks::testing {
namespace {

// Single quotes keep every byte but a single quote as it is.
std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

}  // namespace

ProgramRun RunExportProgram(const std::vector<std::string>& args,
                            const std::string& workingFolder) {
    const TempDir streams;
    std::string command = "cd " + ShellQuoted(workingFolder) + " && " + ShellQuoted(EXPORT_BINARY);
    for (const std::string& arg : args) {
        command += " " + ShellQuoted(arg);
    }
    command += " </dev/null >" + ShellQuoted(streams.File("out")) + " 2>" +
               ShellQuoted(streams.File("err"));
    ProgramRun run;
    const int status = std::system(command.c_str());
    if (status == -1 || !WIFEXITED(status)) {
        ADD_FAILURE() << "woordreeks-export did not end by itself: " << status;
        return run;
    }
    run.status = WEXITSTATUS(status);
    run.out = streams.Read("out");
    run.err = streams.Read("err");
    return run;
}

}  // namespace woordreeks::testing
