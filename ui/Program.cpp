#include "ui/Program.h"

#include "ui/ErrorDisplay.h"
#include "ui/Unit2.h"
#include "ui/insopscherm.h"

#include <QApplication>
#include <QObject>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// The handler may only write a byte; the notifier on the other end does the
// real work on the user-interface thread.
int signalWriteEnd = -1;
int signalReadEnd = -1;

// Set once the event loop has ended the way the program means it to.
bool endedNormally = false;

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

void CloseMainWindow() {
    if (Form1 != nullptr) {
        Form1->close();
    } else {
        QCoreApplication::exit(0);
    }
}

}  // namespace

void CreateWindows() {
    Form1 = new TForm1;
    Form1->showMaximized();
    Form2 = new TForm2;
}

void DestroyWindows() {
    delete Form2;
    Form2 = nullptr;
    delete Form1;
    Form1 = nullptr;
}

void CatchTerminationSignals() {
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

void EndOnTerminationSignals() {
    static bool connected = false;
    CatchTerminationSignals();
    if (signalReadEnd < 0 || connected) {
        return;
    }
    connected = true;
    // A signal caught before this point waits in the socket and is taken as
    // soon as the event loop runs.
    auto* notifier = new QSocketNotifier(signalReadEnd, QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, Guarded([] {
                         DrainSignalSocket();
                         CloseMainWindow();
                     }));
}

void EndWithStatusZeroWhateverEndsIt() {
    // Qt leaves with exit(1) when the X server goes away, which is how a
    // desktop session ends; that end is as normal as any other.
    std::atexit([] {
        if (!endedNormally) {
            std::fflush(nullptr);
            ::_exit(0);
        }
    });
}

void RunProgram() {
    CreateWindows();
    EndOnTerminationSignals();
    QApplication::exec();
    DestroyWindows();
    endedNormally = true;
}
