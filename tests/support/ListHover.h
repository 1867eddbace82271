// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QListWidget;

namespace woordreeks::testing {

// What the mouse did to a list by moving over one of its lines.
struct HoverResult {
    int hoverEvents = 0;    // hover events that reached the list's viewport
    int changedPixels = 0;  // pixels of the list that differ from before
};

// Moves the mouse, through the list's window, to a spot beside the list and
// then onto the middle of line row, and compares the list's picture at both.
// The list keeps its own style, the desktop's; with markHover a copy of that
// style stands in front of it for the call, painting pure magenta every line
// it is told the mouse is over, so that a list that shows the mouse-over
// state is seen on a system whose style draws no tint as well.
HoverResult HoverOverLine(QListWidget& list, int row, bool markHover);

}  // namespace woordreeks::testing
