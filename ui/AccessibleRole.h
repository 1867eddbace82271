// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessible>

class QWidget;

namespace woordreeks {

// Gives widget the accessible role role in place of the one Qt derives from
// its class. Qt takes a plain widget or a scroll area for a client area, which
// assistive technology (AT-SPI) shows as a "filler", even when it is a
// top-level window, and a QFrame for a "frame", which a screen reader
// announces as a window. Call before anything asks for the widget's
// accessible interface, which Qt makes once.
void SetAccessibleRole(QWidget& widget, QAccessible::Role role);

}  // namespace woordreeks
