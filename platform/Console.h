// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

// What a command-line tool needs of the system around it: its arguments, its
// standard output and error, the console it may run in, and the folder it was
// started in.
namespace woordreeks {

// The arguments a tool was started with, after its own name, in UTF-8 as the
// file layer takes paths. On Windows they are taken from the system's own
// wide command line, since argv holds them in the ANSI code page, which loses
// what it cannot hold.
std::vector<std::string> ProgramArguments(int argc, char** argv);

enum class Stream { Out, Err };

// Writes one line of UTF-8 text and a line end. To a console (a terminal, a
// console window) the line is first broken at word boundaries to the
// console's width (WrapForConsole), so that the console does not break it
// inside a word; to a file or a pipe it goes whole. To a Windows console it
// goes as UTF-16 characters (WriteConsoleW), so that it reads right whatever
// the console's code page; to a file or a pipe, and on other systems, as its
// UTF-8 bytes, with the system's line end (CR LF on Windows). Never fails: a
// line that cannot be written is lost.
void WriteLine(Stream stream, std::string_view utf8);

// The width in characters of the console that stream writes to: a terminal
// on Linux, a console window's screen buffer on Windows. 0 when it writes to
// a file, a pipe or nothing, or the system does not tell the width.
int ConsoleColumns(Stream stream);

// The console a tool's output goes to, as the system reports it now.
struct ConsoleState {
    int processes = 0;        // processes attached to the tool's console; 0 for none
    bool outputOnIt = false;  // standard output is that console, not a file or a pipe
};

ConsoleState CurrentConsoleState();

// Whether the tool's console closes the moment the tool ends, taking its output
// with it: the tool is the only process on a console that shows its output,
// as when Explorer opened the console for a tool that was double-clicked or
// had a folder dragged onto it. From a Command Prompt the shell is on the
// console too; output to a file or a pipe stays where it went.
inline bool ConsoleClosesAtEnd(const ConsoleState& state) {
    return state.processes == 1 && state.outputOnIt;
}

// Reads standard input up to the end of a line (Enter), or to its end.
void WaitForEnter();

// A tool's last step: where its console would close at once, writes
// closingLine and waits for Enter, so that the output can be read.
inline void HoldConsoleOpen(std::string_view closingLine) {
    if (ConsoleClosesAtEnd(CurrentConsoleState())) {
        WriteLine(Stream::Out, closingLine);
        WaitForEnter();
    }
}

// Why a folder could not be entered.
enum class EntryError {
    None,
    Missing,     // it does not exist
    Denied,      // this user may not enter it
    NotAFolder,  // a file stands at its path
    Other,       // any other failure; see code
};

// The folder a tool works in when it is given none.
struct StartFolder {
    // Its absolute path, UTF-8; empty when the system cannot name it (on
    // Linux: it was removed after the shell entered it).
    std::string path;
    // Whether the system started the tool in a folder of its own instead of
    // the one it was to start in: on Windows the Windows folder or its system
    // folder, where Windows starts a program whose working folder it could
    // not enter. No lab keeps its files there.
    bool substituted = false;
    // The folder the tool was to start in, where the system tells it: the
    // "Start in" folder of the shortcut it was started from, or the shell's
    // name for a working folder that is gone; empty otherwise.
    std::string intended;
    // Why intended (or, when path is empty, the working folder) cannot be
    // entered, as found out now.
    EntryError error = EntryError::None;
    int code = 0;  // the system's error number, for EntryError::Other
};

StartFolder CurrentStartFolder();

// path made absolute against the working folder, with the system's
// separators and without "." steps; path itself when the working folder
// cannot be named. Looks at nothing: path need not exist.
std::string AbsolutePath(const std::string& path);

// The absolute path of the folder that holds path.
std::string ContainingFolder(const std::string& path);

}  // namespace woordreeks
