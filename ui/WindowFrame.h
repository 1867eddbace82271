// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QSize;
class QWidget;

namespace woordreeks {

// Makes window one of the program's top-level windows: the caption
// "Woorden ingeven", a title bar with no window menu and no minimise,
// maximise or close button, the accessible role of a window, the restored
// size centred on the primary screen's free area, and the maximised state,
// which the first show takes.
void SetUpWindowFrame(QWidget& window, const QSize& restoredSize);

}  // namespace woordreeks
