// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Notice.h"
#include "app/StartUp.h"
#include "platform/Console.h"
#include "platform/EndOfSession.h"
#include "ui/Application.h"
#include "ui/Program.h"

int main(int argc, char** argv) {
    // Answered before the toolkit starts, so that they need no display.
    const std::string title = woordreeks::NoticeTitle(argc > 0 ? argv[0] : nullptr);
    const woordreeks::StartArguments arguments =
        woordreeks::ReadStartArguments(woordreeks::ProgramArguments(argc, argv));
    if (arguments.request != woordreeks::StartRequest::Run) {
        return woordreeks::AnswerStartRequest(arguments, title);
    }
    woordreeks::PreferXWayland(arguments);

    woordreeks::EndWithStatusZeroWhateverEndsIt();
    woordreeks::CatchEndOfSession();
    const auto app = woordreeks::OpenApplication(argc, argv, arguments, title);
    woordreeks::Program program;
    program.Run();
    woordreeks::EndedNormally();
    // Every way out of the event loop is a normal end.
    return 0;
}
