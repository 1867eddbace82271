// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace woordreeks {

// The application title for a program file: the directory dropped, the name
// truncated before its first ".", every character after the first in lower case
// (the first keeps its case). An empty name, or one that starts with ".",
// gives an empty title.
QString ApplicationTitleFor(const QString& programPath);

// The title of the running program, fixed when the application object is
// created: the caption of every error box and the name the desktop groups the
// program's windows under.
QString ApplicationTitle();

}  // namespace woordreeks
