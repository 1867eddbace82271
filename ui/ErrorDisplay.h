// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <utility>

namespace woordreeks {

// The message with "." appended when it is not empty and its last character
// has a code above that of "." (46); otherwise the message unchanged.
QString WithFullStop(const QString& message);

// Shows a failure in a modal message box: caption the application title, text
// the message as WithFullStop gives it (plain text, never markup), the stop
// icon, one OK button. Returns when the box is dismissed; the window that was
// active before is then active again, with the focus where it was.
void ShowError(const QString& message);

// Shows the exception being handled by ShowError. Call it only inside a catch
// block. An exception that carries no message shows an empty box text.
void ShowCurrentFailure() noexcept;

// Wraps an event handler so that a failure escaping it is shown by ShowError
// and goes no further; connect every handler through it. The arguments of the
// signal are dropped.
template <typename Handler>
auto Guarded(Handler handler) {
    return [handler = std::move(handler)](auto&&...) {
        try {
            handler();
        } catch (...) {
            ShowCurrentFailure();
        }
    };
}

}  // namespace woordreeks
