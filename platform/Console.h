// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace woordreeks {

// Makes what a command-line tool prints read right in the window it runs in,
// for as long as it lives. The tool's text is UTF-8; a Windows console shows
// its old OEM code page unless told otherwise, so there the console takes
// UTF-8 until this goes, and gets its own code page back then. Elsewhere, and
// when the output goes to a file or a pipe, nothing changes. Never fails:
// at worst the text shows as it did before.
class Utf8Console {
  public:
    Utf8Console();
    ~Utf8Console();
    Utf8Console(const Utf8Console&) = delete;
    Utf8Console& operator=(const Utf8Console&) = delete;

  private:
    unsigned int previous_ = 0;  // the code page to give back; 0 for none
};

// The arguments a tool was started with, after its own name, in UTF-8 as the
// file layer takes paths. On Windows they are taken from the system's own
// wide command line, since argv holds them in the ANSI code page, which loses
// what it cannot hold.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace woordreeks
