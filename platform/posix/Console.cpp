// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Console.h"

namespace woordreeks {

// A terminal here shows the bytes it gets, and UTF-8 is what it expects.
Utf8Console::Utf8Console() = default;

Utf8Console::~Utf8Console() = default;

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    return arguments;
}

}  // namespace woordreeks
