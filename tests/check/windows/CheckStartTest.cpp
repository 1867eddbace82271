// SPDX-License-Identifier: GPL-3.0-or-later
// The real woordreeks-check.exe as a lab starts it on Windows: from a Command
// Prompt, from a shortcut, or by Windows in a folder of its own.
#include "check/windows/RunCheck.h"

#include "platform/windows/Win32.h"
#include "support/SheetData.h"
#include "support/TempDir.h"
#include "support/windows/OwnConsole.h"

#include <gtest/gtest.h>

#include <string>

namespace woordreeks::testing {
namespace {

std::string WindowsFolder() {
    wchar_t folder[MAX_PATH] = {};
    ::GetWindowsDirectoryW(folder, MAX_PATH);
    return win32::Utf8(folder);
}

std::string FirstLine(const std::string& output) {
    return output.substr(0, output.find_first_of("\r\n"));
}

// Where Windows starts a program whose working folder it could not enter (a
// folder gone, a drive not there, a folder the user may not enter): the check
// says so instead of listing the three files as missing there.
TEST(CheckStartTest, StartedInTheWindowsFolder) {
    const std::string windows = WindowsFolder();
    CheckRun run = RunCheck({}, windows);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_EQ(FirstLine(run.output), "Checking the folder " + windows) << run.output;
    EXPECT_NE(run.output.find("Could not look: this was started in " + windows +
                              ", a folder of Windows itself"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("is missing"), std::string::npos) << run.output;
}

// A shortcut whose "Start in" folder is gone, as an MSI's shortcut is once the
// lab folder was moved: the check names that folder and says why.
TEST(CheckStartTest, StartedFromAShortcutWhoseFolderIsGone) {
    TempDir dir;
    const std::string shortcut = dir.File("Controle.lnk");
    // As Explorer writes it, with backslashes.
    std::string gone = dir.File("Proef 3");
    for (char& c : gone) {
        c = c == '/' ? '\\' : c;
    }
    ASSERT_TRUE(MakeCheckShortcut(shortcut, gone));
    const std::string windows = WindowsFolder();
    CheckRun run = RunCheckFromShortcut(shortcut, windows);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("the shortcut's \"Start in\" folder " + gone + " does not exist"),
              std::string::npos)
        << run.output;
    // From a shortcut whose folder is there, Windows starts it there, and the
    // shortcut is not consulted.
    WriteCleanFolder(dir);
    ASSERT_TRUE(MakeCheckShortcut(shortcut, dir.path()));
    CheckRun there = RunCheckFromShortcut(shortcut, dir.path());
    EXPECT_EQ(there.status, 0) << there.output;
}

// From a Command Prompt the tool shares the shell's console: it writes its
// lines there as characters, whatever the console's code page, and ends
// without asking for Enter.
TEST(CheckStartTest, OnASharedConsoleAsFromACommandPrompt) {
    TempDir dir;
    WriteCleanFolder(dir);
    dir.Write("corword.txt", KeyFileBytes(KeyWords({{5, "caf\xE9"}})));
    const OwnConsole console;
    ASSERT_TRUE(console.Made());
    ::SetConsoleOutputCP(850);
    // Typed ahead: a tool that wrongly waited would take it and end, rather
    // than hang the test.
    console.Type(L"\r");
    const DWORD typed = console.PendingKeys();
    EXPECT_EQ(RunCheckOnThisConsole({dir.path()}), 1);
    // The lines are broken to the console's width; the blanks that fill a
    // row and indent the next count as one.
    std::wstring screen;
    for (const wchar_t c : console.Screen()) {
        if (c != L' ' || screen.empty() || screen.back() != L' ') {
            screen += c;
        }
    }
    EXPECT_EQ(screen.rfind(L"Checking the folder ", 0), 0U);
    EXPECT_NE(screen.find(L"'caf\u00E9' holds small letters"), std::wstring::npos);
    EXPECT_NE(screen.find(L"NOT READY: fix 1 error"), std::wstring::npos);
    EXPECT_EQ(screen.find(L"Press Enter"), std::wstring::npos);
    EXPECT_EQ(console.PendingKeys(), typed);
}

}  // namespace
}  // namespace woordreeks::testing
