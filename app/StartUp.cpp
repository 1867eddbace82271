// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StartUp.h"

#include "app/Notice.h"
#include "ui/Application.h"

#include <QByteArray>
#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#ifndef WOORDREEKS_VERSION
#error "WOORDREEKS_VERSION must be defined by the build"
#endif

namespace woordreeks {
namespace {

// The toolkit's options that take a value and only say where the window
// shows; Qt accepts each with one dash or two.
bool IsPlatformOption(const std::string& argument) {
    return argument == "-platform" || argument == "--platform";
}
bool IsDisplayOption(const std::string& argument) {
    return argument == "-display" || argument == "--display";
}

bool IsRequest(const std::string& argument) {
    return argument == "--help" || argument == "-h" || argument == "--version";
}

bool IsSet(const char* variable) {
    return !qEnvironmentVariableIsEmpty(variable);
}

// A message the toolkit reported while it started, held back.
struct HeldMessage {
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

// While OpenApplication runs: what the toolkit reported, and what the
// notice needs. Never destroyed, since a thread of the toolkit may still
// report something as the handler is put back.
struct Opening {
    std::mutex mutex;
    bool active = false;
    QtMessageHandler previous = nullptr;
    std::vector<HeldMessage> held;
    std::string title;
    bool displayChosen = false;
};
Opening& TheOpening() {
    static auto* opening = new Opening;
    return *opening;
}

bool IsPlatformMessage(const HeldMessage& message) {
    return message.category.startsWith("qt.qpa");
}

// The toolkit's own reason: the first thing its platform layer reported
// ("could not connect to display :5", "Could not find the Qt platform plugin
// "wayland" in """), else the first line of its fatal message.
std::string FailureReason(const Opening& opening, const QString& fatal) {
    for (const HeldMessage& message : opening.held) {
        if (IsPlatformMessage(message) && !message.text.trimmed().isEmpty()) {
            return message.text.trimmed().toStdString();
        }
    }
    return fatal.section(QLatin1Char('\n'), 0, 0).trimmed().toStdString();
}

void HoldOrFail(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    Opening& opening = TheOpening();
    std::unique_lock<std::mutex> lock(opening.mutex);
    if (!opening.active) {
        const QtMessageHandler previous = opening.previous;
        lock.unlock();
        previous(type, context, text);
        return;
    }
    if (type != QtFatalMsg) {
        opening.held.push_back({type, QByteArray(context.file), context.line,
                                QByteArray(context.function), QByteArray(context.category), text});
        return;
    }
    // The toolkit aborts as soon as this returns.
    if (!opening.displayChosen && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) {
        ShowNotice(Notice::NoDisplay, opening.title, {});
    } else {
        ShowNotice(Notice::DisplayFailed, opening.title, {FailureReason(opening, text)});
    }
    std::fflush(nullptr);
    // Not exit: the handlers that make every end a normal one must not run,
    // and neither must the destructors of a half-made application object.
    std::_Exit(1);
}

}  // namespace

StartArguments ReadStartArguments(const std::vector<std::string>& arguments) {
    StartArguments read;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if ((IsPlatformOption(argument) || IsDisplayOption(argument)) && i + 1 < arguments.size()) {
            read.platformChosen = read.platformChosen || IsPlatformOption(argument);
            read.displayNamed = read.displayNamed || IsDisplayOption(argument);
            ++i;
        } else {
            rest.push_back(argument);
        }
    }
    if (rest.empty()) {
        read.request = StartRequest::Run;
    } else if (rest.size() == 1 && (rest[0] == "--help" || rest[0] == "-h")) {
        read.request = StartRequest::Help;
    } else if (rest.size() == 1 && rest[0] == "--version") {
        read.request = StartRequest::Version;
    } else {
        // Named: the first argument that is not a request of its own, or
        // the second request of two.
        read.request = StartRequest::Unexpected;
        const auto stray = std::find_if_not(rest.begin(), rest.end(), IsRequest);
        read.unexpected = stray != rest.end() ? *stray : rest[1];
    }
    return read;
}

int AnswerStartRequest(const StartArguments& arguments, const std::string& title) {
    switch (arguments.request) {
        case StartRequest::Help:
            ShowNotice(Notice::Usage, title, {});
            return 0;
        case StartRequest::Version:
            ShowNotice(Notice::Version, title, {WOORDREEKS_VERSION});
            return 0;
        case StartRequest::Unexpected:
            ShowNotice(Notice::UnexpectedArgument, title, {arguments.unexpected});
            return 2;
        case StartRequest::Run:
            break;
    }
    return 0;
}

void PreferXWayland(const StartArguments& arguments) {
    if (arguments.platformChosen || IsSet("QT_QPA_PLATFORM")) {
        return;
    }
    if (IsSet("WAYLAND_DISPLAY") && IsSet("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
    }
}

std::unique_ptr<Application> OpenApplication(int& argc, char** argv,
                                             const StartArguments& arguments,
                                             const std::string& title) {
    Opening& opening = TheOpening();
    {
        const std::lock_guard<std::mutex> lock(opening.mutex);
        opening.active = true;
        opening.title = title;
        opening.displayChosen =
            arguments.platformChosen || arguments.displayNamed || IsSet("QT_QPA_PLATFORM");
        opening.previous = qInstallMessageHandler(HoldOrFail);
    }
    auto application = std::make_unique<Application>(argc, argv);
    std::vector<HeldMessage> held;
    QtMessageHandler previous = nullptr;
    {
        const std::lock_guard<std::mutex> lock(opening.mutex);
        opening.active = false;
        held.swap(opening.held);
        previous = opening.previous;
        qInstallMessageHandler(previous);
    }
    for (const HeldMessage& message : held) {
        const QMessageLogContext context(message.file.constData(), message.line,
                                         message.function.constData(),
                                         message.category.constData());
        previous(message.type, context, message.text);
    }
    return application;
}

}  // namespace woordreeks
