// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Console.h"

#include "platform/windows/Win32.h"

#include <shellapi.h>

namespace woordreeks {
Utf8Console::Utf8Console() {
    // 0 without a console (output to a file or pipe): then there is nothing
    // to tell. The code page belongs to the console, which outlives this
    // program and is shared with the shell it runs in: hence the giving back.
    const UINT current = ::GetConsoleOutputCP();
    if (current != 0 && current != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8)) {
        previous_ = current;
    }
}

Utf8Console::~Utf8Console() {
    if (previous_ != 0) {
        ::SetConsoleOutputCP(previous_);
    }
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr) {
        // Out of memory: the ANSI arguments are better than none.
        return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
    }
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) {
        arguments.push_back(win32::Utf8(wide[i]));
    }
    ::LocalFree(wide);
    return arguments;
}

}  // namespace woordreeks
