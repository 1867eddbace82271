// SPDX-License-Identifier: GPL-3.0-or-later
// The least a Qt Widgets program does to put one maximised window on the
// screen: what the start-up benchmark holds the program against.

#include <QApplication>
#include <QString>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Woorden ingeven"));
    window.showMaximized();
    return QApplication::exec();
}
