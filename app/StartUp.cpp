// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StartUp.h"

#include "app/Notice.h"
#include "cli/OptionReader.h"
#include "cli/Replies.h"
#include "ui/Application.h"

#include <QByteArray>
#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace woordreeks {
namespace {

// The toolkit's options that take a value and only say where the window
// shows; Qt accepts each with one dash or two, and its value only as the
// next argument.
constexpr cli::Option ToolkitOptions[] = {
    {"-platform", "--platform", true, false},
    {"-display", "--display", true, false},
};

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
    const cli::CommandLine read = cli::ReadCommandLine(ToolkitOptions, arguments);
    StartArguments start;
    switch (read.request) {
        case cli::Request::Help:
            start.request = StartRequest::Help;
            return start;
        case cli::Request::Version:
            start.request = StartRequest::Version;
            return start;
        case cli::Request::Misuse:
            start.request = StartRequest::Misuse;
            start.problem = read.problem;
            return start;
        case cli::Request::Run:
            break;
    }
    for (const cli::GivenOption& option : read.options) {
        start.platformChosen = start.platformChosen || option.name == "-platform";
        start.displayNamed = start.displayNamed || option.name == "-display";
    }
    if (!read.operands.empty()) {
        start.request = StartRequest::Unexpected;
        start.unexpected = read.operands.front();
    }
    return start;
}

int AnswerStartRequest(const StartArguments& arguments, const std::string& title) {
    switch (arguments.request) {
        case StartRequest::Help:
            ShowNotice(Notice::Usage, title, {});
            return 0;
        case StartRequest::Version:
            ShowNotice(Notice::Version, title, {std::string(cli::ProjectVersion())});
            return 0;
        case StartRequest::Misuse:
            ShowNotice(Notice::Misuse, title, {arguments.problem});
            return cli::MisuseStatus;
        case StartRequest::Unexpected:
            ShowNotice(Notice::UnexpectedArgument, title, {arguments.unexpected});
            return cli::MisuseStatus;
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
