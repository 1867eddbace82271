#include "ErrorDisplay.h"

#include "ApplicationTitle.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

QString WithFullStop(const QString& message) {
    if (!message.isEmpty() && message.back().unicode() > u'.') {
        return message + QLatin1Char('.');
    }
    return message;
}

void ShowError(const QString& message) {
    // Remembered before the box takes the activation away; either may be gone
    // by the time the box closes.
    const QPointer<QWidget> activeWindow = QApplication::activeWindow();
    const QPointer<QWidget> focusWidget = QApplication::focusWidget();

    QMessageBox box(QMessageBox::Critical, ApplicationTitle(), WithFullStop(message),
                    QMessageBox::Ok, activeWindow.data());
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();

    if (activeWindow && activeWindow->isVisible()) {
        activeWindow->activateWindow();
        if (focusWidget && focusWidget->window() == activeWindow && focusWidget->isVisible()) {
            focusWidget->setFocus(Qt::ActiveWindowFocusReason);
        }
    }
}

void ShowCurrentFailure() noexcept {
    try {
        try {
            throw;
        } catch (const std::exception& failure) {
            ShowError(QString::fromUtf8(failure.what()));
        } catch (...) {
            ShowError(QString());
        }
    } catch (...) {
        // The box itself failed (out of memory, most likely); there is no
        // better place left to report it, and it must not unwind into Qt.
    }
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(ApplicationTitleFor(applicationFilePath()));
    setQuitOnLastWindowClosed(false);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowCurrentFailure();
        // The event was dealt with, if only by reporting its failure; letting
        // it travel on would run more of the handler chain that just failed.
        return true;
    }
}
