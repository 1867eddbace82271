// SPDX-License-Identifier: GPL-3.0-or-later
// On Windows the session's end reaches a program as the end-session
// messages, which the desktop sends to every top-level window: first the
// question, then the end itself.

#include "support/SessionEnd.h"

#include <QWidget>

#include "platform/windows/Win32.h"

namespace woordreeks::testing {
namespace {

void EndSession(QWidget* window, LPARAM why) {
    const auto handle = reinterpret_cast<HWND>(window->winId());
    // The session ends only when every program agrees; one that objects
    // keeps running, and its test fails for that.
    const LRESULT agreed = ::SendMessageW(handle, WM_QUERYENDSESSION, 0, why);
    ::SendMessageW(handle, WM_ENDSESSION, agreed != FALSE ? TRUE : FALSE, why);
}

}  // namespace

std::vector<SessionEnding> SessionEndings() {
    return {
        {"log-off", [](QWidget* window) { EndSession(window, ENDSESSION_LOGOFF); }},
        // A shut-down or restart carries no flag.
        {"shut-down", [](QWidget* window) { EndSession(window, 0); }},
    };
}

}  // namespace woordreeks::testing
