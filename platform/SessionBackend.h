// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What each operating system's end-of-session backend adds to the portable
// rule of EndOfSession.cpp. Only the session's own sources include this.
namespace woordreeks::backend {

// Readies the process for ends that come from outside the program, before
// every end is made a normal one: on POSIX systems, a write to a broken
// display connection must fail rather than kill the process.
void PrepareForOutsideEnds();

}  // namespace woordreeks::backend
