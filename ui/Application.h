// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

class QEvent;
class QObject;

namespace woordreeks {

// The application object. It takes the application title from the program
// file, keeps the event loop running when windows are hidden or closed (only
// the main window's close ends it), and its notify is the outer net for
// failures that an event handler let escape without a guard.
class Application : public QApplication {
  public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace woordreeks
