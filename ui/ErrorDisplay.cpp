#include "ErrorDisplay.h"

QString WithFullStop(const QString& message) {
    return message;
}

void ShowError(const QString&) {}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    return QApplication::notify(receiver, event);
}
