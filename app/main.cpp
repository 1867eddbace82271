// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/EndOfSession.h"
#include "ui/Application.h"
#include "ui/Program.h"

int main(int argc, char** argv) {
    woordreeks::EndWithStatusZeroWhateverEndsIt();
    woordreeks::CatchEndOfSession();
    woordreeks::Application app(argc, argv);
    woordreeks::Program program;
    program.Run();
    woordreeks::EndedNormally();
    // Every way out of the event loop is a normal end.
    return 0;
}
