// SPDX-License-Identifier: GPL-3.0-or-later
// The child is a fork of the test, which dies with _exit: no destructor, no
// roll-back, only what the system has of the files.
#include "results/KilledPress.h"

#include <sys/wait.h>
#include <unistd.h>

namespace woordreeks::testing {

bool PressKilledAt(const std::string& dir, int call, SysFault::When when) {
    const pid_t pid = fork();
    if (pid < 0) {
        return false;
    }
    if (pid == 0) {
        PressAndDie(dir, call, when, [] { ::_exit(KilledStatus); });
        ::_exit(0);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) {
        return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == KilledStatus;
}

std::optional<int> RunAsKilledPress(int, char**) {
    return std::nullopt;
}

}  // namespace woordreeks::testing
