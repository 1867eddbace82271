// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of the start-up benchmark: the program's own instructions
// window, shown as the program shows it, and nothing else: no answer sheet,
// no program object, no end-of-session hooks.

#include "ui/Application.h"
#include "ui/InstructionsWindow.h"

int main(int argc, char** argv) {
    woordreeks::Application app(argc, argv);
    woordreeks::InstructionsWindow window;
    window.showMaximized();
    return woordreeks::Application::exec();
}
