// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Application.h"

#include "ui/ApplicationTitle.h"
#include "ui/ErrorDisplay.h"

namespace woordreeks {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(ApplicationTitleFor(applicationFilePath()));
    setQuitOnLastWindowClosed(false);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowCurrentFailure();
        // The event was dealt with, if only by reporting its failure; letting
        // it travel on would run more of the handler chain that just failed.
        return true;
    }
}

}  // namespace woordreeks
