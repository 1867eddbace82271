// SPDX-License-Identifier: GPL-3.0-or-later
// On POSIX systems the session's end reaches a program as a signal: SIGTERM
// from a log-off or a shut-down, SIGHUP when its terminal or session leader
// goes, SIGINT from Ctrl-C where it was started.

#include "support/SessionEnd.h"

#include <csignal>

namespace woordreeks::testing {

std::vector<SessionEnding> SessionEndings() {
    return {
        {"SIGTERM", [](QWidget*) { std::raise(SIGTERM); }},
        {"SIGHUP", [](QWidget*) { std::raise(SIGHUP); }},
        {"SIGINT", [](QWidget*) { std::raise(SIGINT); }},
    };
}

}  // namespace woordreeks::testing
