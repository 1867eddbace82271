// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QObject;

// How the program ends when the desktop session ends under it (a log-off, a
// shut-down, the display going away) or the system asks it to stop: like a
// close of its main window, saving nothing, with exit status 0. Each
// operating system has its own backend behind these calls: termination
// signals on POSIX systems, the end-session messages on Windows.
namespace woordreeks {

// From here on, whatever ends the process ends it with status 0, unless
// EndedNormally came first: the toolkit's own exit when its display
// connection breaks, and a write to that broken connection, become normal
// ends. Call once, first thing in main.
void EndWithStatusZeroWhateverEndsIt();

// Starts catching the system's requests to end the program, before any
// window exists; a request caught now waits until OnEndOfSession hands it
// on. Needs no application object. Safe to call more than once. Where the
// system refuses the means to do this, the requests keep their default
// effect.
void CatchEndOfSession();

// Calls end on the user-interface thread, from the event loop, for each
// request caught by CatchEndOfSession, those caught before this call
// included, for as long as context lives. Needs the application object.
void OnEndOfSession(QObject* context, std::function<void()> end);

// Tells the backend that the program is ending the way it means to, so that
// the process's own exit status stands.
void EndedNormally();

}  // namespace woordreeks
