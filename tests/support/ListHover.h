// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QListWidget;

namespace woordreeks::testing {

// The two styles a list is tried in, as rows of a QtTest _data function with
// the bool column markHover: the desktop's own, and a copy of it that paints
// pure magenta every line it is told the mouse is over, so that a list that
// shows the mouse-over state is seen on a system whose style draws no tint
// as well.
void AddHoverStyleRows();

// Moves the mouse, through the list's window, from beside the list onto the
// middle of line row, in the style markHover says, and fails the running
// QtTest function where the list's picture changed, where no hover event
// reached a list that takes them, or where a click on the line then does not
// select it.
void VerifyLineShowsNoHoverTint(QListWidget& list, int row, bool markHover);

}  // namespace woordreeks::testing
