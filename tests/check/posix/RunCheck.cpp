// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/FolderFixture.h"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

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

CheckRun RunCheck(const std::vector<std::string>& args, const std::string& workingFolder) {
    std::string command = ShellQuoted(CHECK_BINARY);
    for (const std::string& arg : args) {
        command += " " + ShellQuoted(arg);
    }
    command += " 2>&1";
    if (!workingFolder.empty()) {
        command = "cd " + ShellQuoted(workingFolder) + " && " + command;
    }
    CheckRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "popen failed";
        return run;
    }
    char buf[4096];
    for (std::size_t got; (got = std::fread(buf, 1, sizeof buf, pipe)) > 0;) {
        run.output.append(buf, got);
    }
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::filesystem::path ExamplesFolder() {
    return EXAMPLES_FOLDER;
}

}  // namespace woordreeks::testing
