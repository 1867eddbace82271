// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/OpenInBrowser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace woordreeks {

std::string OpenInBrowser(const std::string& path) {
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(path.c_str()), nullptr};
    pid_t child = 0;
    const int spawned = ::posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
    if (spawned != 0) {
        return "xdg-open could not be started: " + std::string(std::strerror(spawned));
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return "xdg-open could not be waited for: " + std::string(std::strerror(errno));
        }
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "xdg-open found no program to open it with";
    }
    return {};
}

}  // namespace woordreeks
