// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WindowFrame.h"

#include "ui/AccessibleRole.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QString>
#include <QWidget>

namespace woordreeks {

void SetUpWindowFrame(QWidget& window, const QSize& restoredSize) {
    SetAccessibleRole(window, QAccessible::Window);
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window.setWindowTitle(QStringLiteral("Woorden ingeven"));
    QRect restored(QPoint(0, 0), restoredSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        restored.moveCenter(screen->availableGeometry().center());
    }
    window.setGeometry(restored);
    window.setWindowState(Qt::WindowMaximized);
}

}  // namespace woordreeks
