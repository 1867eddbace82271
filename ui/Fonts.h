// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

namespace woordreeks {

// The faces the screens ask for, at a character height in device-independent
// pixels. When the face itself is not installed, a fixed close face is taken
// instead of whatever the system's own fallback would pick: Liberation Sans
// for "MS Sans Serif" (its widths keep the designed texts inside their
// places, where DejaVu Sans runs about a tenth wider and overlaps them) and
// the metric-compatible Liberation Serif for "Times New Roman".
QFont SansFont(int pixelHeight, bool bold = false);   // "MS Sans Serif"
QFont SerifFont(int pixelHeight, bool bold = false);  // "Times New Roman"

}  // namespace woordreeks
