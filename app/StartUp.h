// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace woordreeks {

class Application;

// What the arguments after the program's name ask for, as the shared
// command-line reader reads them. The program has no command line of its
// own: it works in the folder it is started in. It takes --help (or -h) and
// --version, and the toolkit's two options that say where the window shows,
// -platform NAME and -display NAME (or with two dashes), which the toolkit
// itself reads. Any other option is misused, Qt's others (-style, -reverse,
// -qwindowtitle, ...) included, since each would change the fixed windows;
// any operand is unexpected.
enum class StartRequest { Run, Help, Version, Misuse, Unexpected };

struct StartArguments {
    StartRequest request = StartRequest::Run;
    std::string problem;          // for Misuse: the reader's line
    std::string unexpected;       // for Unexpected: the first operand
    bool platformChosen = false;  // -platform was among them
    bool displayNamed = false;    // -display was among them
};

StartArguments ReadStartArguments(const std::vector<std::string>& arguments);

// Answers a request other than Run with its notice, before any window, and
// returns the exit status: 0 for Help and Version, 2 for Misuse and
// Unexpected.
int AnswerStartRequest(const StartArguments& arguments, const std::string& title);

// Where both an X display (XWayland) and a Wayland display are open and the
// user chose no platform (neither QT_QPA_PLATFORM nor -platform), picks X:
// through XWayland the desktop draws the title bar as the program asks, with
// no buttons, while the toolkit's Wayland plugin draws its own frame with
// minimise, maximise and close buttons.
void PreferXWayland(const StartArguments& arguments);

// Creates the application object. When the toolkit cannot open a display
// for it (none is set, the server does not answer, the platform plugin is
// missing), shows a one-line notice that says what to do and ends the
// process with status 1, in place of the toolkit's own abort (on Windows,
// where Qt shows a message box of its own first, only the latter). What the
// toolkit reports while it starts is held back until it has started, then
// passed on as usual.
std::unique_ptr<Application> OpenApplication(int& argc, char** argv,
                                             const StartArguments& arguments,
                                             const std::string& title);

}  // namespace woordreeks
