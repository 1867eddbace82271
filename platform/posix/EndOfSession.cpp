// SPDX-License-Identifier: GPL-3.0-or-later
// The end of the session on POSIX systems: SIGTERM, SIGHUP and SIGINT are
// the requests to end, caught through a socket pair so that the event loop,
// not the signal handler, acts on them.

#include "platform/EndOfSession.h"

#include "platform/SessionBackend.h"

#include <QCoreApplication>
#include <QObject>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <utility>

#include <sys/socket.h>
#include <unistd.h>

namespace woordreeks {
namespace {

// The handler may only write a byte; the notifier on the other end does the
// real work on the user-interface thread.
int signalWriteEnd = -1;
int signalReadEnd = -1;

void OnTerminationSignal(int) {
    const int savedErrno = errno;
    const char byte = 1;
    // A full socket already holds a wake-up, so a failed write loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(signalWriteEnd, &byte, 1);
    errno = savedErrno;
}

void DrainSignalSocket() {
    char bytes[64];
    while (::read(signalReadEnd, bytes, sizeof bytes) > 0) {
    }
}

// The one notifier, made with the first OnEndOfSession; it lives as long as
// the application object.
QSocketNotifier* Notifier() {
    static QSocketNotifier* notifier = nullptr;
    if (notifier == nullptr) {
        notifier =
            new QSocketNotifier(signalReadEnd, QSocketNotifier::Read, QCoreApplication::instance());
        // Connected before any caller, so the socket is emptied first.
        QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                         [] { DrainSignalSocket(); });
    }
    return notifier;
}

}  // namespace

namespace backend {

void PrepareForOutsideEnds() {
    // A write to a display connection that the server has closed would kill
    // the process with SIGPIPE; ignored, the write fails, and the toolkit
    // leaves through exit like at any other broken connection.
    std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace backend

void CatchEndOfSession() {
    if (signalReadEnd >= 0) {
        return;
    }
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0) {
        return;
    }
    signalWriteEnd = ends[0];
    signalReadEnd = ends[1];

    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
        ::sigaction(number, &action, nullptr);
    }
}

void OnEndOfSession(QObject* context, std::function<void()> end) {
    CatchEndOfSession();
    if (signalReadEnd < 0) {
        return;
    }
    // A signal caught before this point waits in the socket and is taken as
    // soon as the event loop runs.
    QObject::connect(Notifier(), &QSocketNotifier::activated, context,
                     [end = std::move(end)] { end(); });
}

}  // namespace woordreeks
