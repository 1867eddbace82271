// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ApplicationTitle.h"

#include <QCoreApplication>

namespace woordreeks {

QString ApplicationTitleFor(const QString& programPath) {
    const qsizetype slash = programPath.lastIndexOf(QLatin1Char('/'));
    QString name = programPath.mid(slash + 1);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        name.truncate(dot);
    }
    if (name.size() > 1) {
        name = name.left(1) + name.mid(1).toLower();
    }
    return name;
}

QString ApplicationTitle() {
    // The application name is set from the program file at start-up; the
    // display name is left unset because Qt would append it to every window
    // caption, and the captions must read "Woorden ingeven" alone.
    return QCoreApplication::applicationName();
}

}  // namespace woordreeks
