#pragma once

#include <QFont>

// The faces the screens ask for, at a character height in device-independent
// pixels, falling back to close faces the set-up installs.
QFont SansFont(int pixelHeight, bool bold = false);   // "MS Sans Serif"
QFont SerifFont(int pixelHeight, bool bold = false);  // "Times New Roman"
