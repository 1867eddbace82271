// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ToolRun.h"

#include "support/TempDir.h"

#include <sys/wait.h>
#include <unistd.h>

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

ToolRun RunTool(const std::string& program, const std::vector<std::string>& args,
                const ToolStart& start) {
    const TempDir streams;
    std::string command;
    if (!start.workingFolder.empty()) {
        command = "cd " + ShellQuoted(start.workingFolder) + " && ";
    }
    command += "env -u DISPLAY -u WAYLAND_DISPLAY " + ShellQuoted(program);
    for (const std::string& arg : args) {
        command += " " + ShellQuoted(arg);
    }
    command += " </dev/null >" + ShellQuoted(streams.File("out")) + " 2>" +
               (start.errorIntoOutput ? std::string("&1") : ShellQuoted(streams.File("err")));
    ToolRun run;
    const int status = std::system(command.c_str());
    if (status == -1 || !WIFEXITED(status)) {
        ADD_FAILURE() << program << " did not end by itself: " << status;
        return run;
    }
    run.status = WEXITSTATUS(status);
    run.out = streams.Read("out");
    run.err = start.errorIntoOutput ? std::string() : streams.Read("err");
    return run;
}

std::string BesideTestProgram(const std::string& name) {
    std::string self(4096, '\0');
    const ssize_t size = ::readlink("/proc/self/exe", self.data(), self.size());
    self.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    return self.substr(0, self.find_last_of('/') + 1) + name;
}

}  // namespace woordreeks::testing
