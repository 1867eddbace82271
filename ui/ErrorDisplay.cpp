// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ErrorDisplay.h"

#include "ui/ApplicationTitle.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QSpacerItem>
#include <QWidget>

#include <exception>

namespace woordreeks {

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

    const QString title = ApplicationTitle();
    QMessageBox box(QMessageBox::Critical, title, WithFullStop(message), QMessageBox::Ok,
                    activeWindow.data());
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    // A short message makes a box so narrow that the window manager truncates the
    // caption; keep room for it and the title bar's own buttons.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        constexpr int TitleBarButtonsRoom = 120;
        const int width = box.fontMetrics().horizontalAdvance(title) + TitleBarButtonsRoom;
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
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

}  // namespace woordreeks
