// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

class QWidget;

namespace woordreeks::testing {

// One way in which this system ends a desktop session under a running
// program (a log-off, a shut-down, a request to stop), caused from inside a
// test.
struct SessionEnding {
    const char* name;
    // Ends the session under the program whose window this is. Where the
    // end is a message, the program may handle it, and close and delete its
    // windows, before this returns: touch no window afterwards.
    void (*endUnder)(QWidget* window);
};

// Every way this system has.
std::vector<SessionEnding> SessionEndings();

}  // namespace woordreeks::testing
