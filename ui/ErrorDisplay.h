#pragma once

#include <QApplication>
#include <QString>

#include <exception>
#include <utility>

// The message with "." appended when it is not empty and its last character
// has a code above that of ".".
QString WithFullStop(const QString& message);

// Shows a failure in a modal message box: caption the application title, the
// stop icon, one OK button. Returns when the box is dismissed.
void ShowError(const QString& message);

// Wraps an event handler so that a failure escaping it is shown by ShowError
// and goes no further; connect every handler through it.
template <typename Handler>
auto Guarded(Handler handler) {
    return [handler = std::move(handler)](auto&&...) {
        try {
            handler();
        } catch (const std::exception& failure) {
            ShowError(QString::fromUtf8(failure.what()));
        }
    };
}

// The application object: its notify is the outer net for failures that a
// handler let escape without a guard.
class TApplication : public QApplication {
  public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
