// SPDX-License-Identifier: GPL-3.0-or-later
// The end of the session on Windows: the end-session messages that the
// desktop sends every top-level window at a log-off or a shut-down. The
// program does not object (it answers yes to WM_QUERYENDSESSION), and when
// the session really ends (WM_ENDSESSION) it closes like at any other close
// request, saving nothing.

#include "platform/EndOfSession.h"

#include "platform/SessionBackend.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include "platform/windows/Win32.h"

#include <utility>
#include <vector>

namespace woordreeks {
namespace {

struct Listener {
    QPointer<QObject> context;
    std::function<void()> end;
    // Every top-level window gets the message; the session ends once.
    bool ended = false;
};

// Watches every message the event loop takes; lives as long as the process.
class EndSessionFilter final : public QAbstractNativeEventFilter {
  public:
    void Add(Listener listener) { listeners_.push_back(std::move(listener)); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override {
        if (eventType != "windows_generic_MSG") {
            return false;
        }
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message == WM_QUERYENDSESSION) {
            *result = TRUE;  // the program never holds up a log-off
            return true;
        }
        if (msg->message == WM_ENDSESSION && msg->wParam != FALSE) {
            // Taken here every time, so that the toolkit's own session
            // handling never ends the program in its own way instead.
            for (Listener& listener : listeners_) {
                if (listener.context && !listener.ended) {
                    listener.ended = true;
                    listener.end();
                }
            }
            *result = 0;
            return true;
        }
        return false;
    }

  private:
    std::vector<Listener> listeners_;
};

EndSessionFilter* Filter() {
    static EndSessionFilter* filter = nullptr;
    if (filter == nullptr) {
        filter = new EndSessionFilter;
        QCoreApplication::instance()->installNativeEventFilter(filter);
    }
    return filter;
}

}  // namespace

namespace backend {

void PrepareForOutsideEnds() {
    // Windows has no signal for a broken connection: a write to one fails.
}

}  // namespace backend

void CatchEndOfSession() {
    // The end-session messages reach the program only through its event
    // loop, so there is nothing to catch before the windows exist.
}

void OnEndOfSession(QObject* context, std::function<void()> end) {
    Filter()->Add({context, std::move(end)});
}

}  // namespace woordreeks
