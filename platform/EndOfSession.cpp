// SPDX-License-Identifier: GPL-3.0-or-later
// The exit status at the end of a session, the same on every system; how the
// requests to end arrive is each backend's own.

#include "platform/EndOfSession.h"

#include "platform/SessionBackend.h"

#include <cstdio>
#include <cstdlib>

namespace woordreeks {
namespace {

bool endedNormally = false;

}  // namespace

void EndWithStatusZeroWhateverEndsIt() {
    backend::PrepareForOutsideEnds();
    // The toolkit leaves with exit(1) when the display goes away (on X11),
    // and may leave by itself as the session ends (on Windows); such an end
    // is as normal as any other.
    std::atexit([] {
        if (!endedNormally) {
            std::fflush(nullptr);
            std::_Exit(0);
        }
    });
}

void EndedNormally() {
    endedNormally = true;
}

}  // namespace woordreeks
