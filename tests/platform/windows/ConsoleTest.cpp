// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Console.h"

#include "platform/windows/Win32.h"
#include "support/TempDir.h"
#include "support/windows/OwnConsole.h"

#include <gtest/gtest.h>

#include <string>

namespace woordreeks {
namespace {

using testing::OwnConsole;
using testing::TempDir;

const char* const ClosingLine = "Press Enter to close this window.";

// The C runtime's puts handed the console UTF-8 bytes to show in its own code
// page, so that "café" read "cafÃ©" under 1252 and "caf├®" under 850.
TEST(WindowsConsoleTest, LinesReachAConsoleAsCharactersWhateverItsCodePage) {
    for (UINT codePage : {850U, 1252U, 65001U}) {
        SCOPED_TRACE(codePage);
        const OwnConsole console;
        ASSERT_TRUE(console.Made());
        ::SetConsoleOutputCP(codePage);
        WriteLine(Stream::Out, "'caf\xC3\xA9' \xE2\x82\xAC");
        WriteLine(Stream::Err, "\xC3\xABn");
        const std::wstring screen = console.Screen();
        const std::wstring first = L"'caf\u00E9' \u20AC";
        ASSERT_EQ(screen.rfind(first, 0), 0U) << "screen: " << screen.size();
        // The second line on a row of its own: only the blanks that fill the
        // first row between them.
        const std::size_t second = screen.find(L"\u00EBn");
        ASSERT_NE(second, std::wstring::npos);
        const std::wstring between = screen.substr(first.size(), second - first.size());
        EXPECT_FALSE(between.empty());
        EXPECT_EQ(between.find_first_not_of(L' '), std::wstring::npos);
    }
}

TEST(WindowsConsoleTest, AloneOnItsConsoleTheToolAsksForEnterAndReadsIt) {
    const OwnConsole console;
    ASSERT_TRUE(console.Made());
    const ConsoleState state = CurrentConsoleState();
    EXPECT_EQ(state.processes, 1);
    EXPECT_TRUE(state.outputOnIt);
    // Typed ahead, so that a tool that did not read would leave it there
    // rather than hang the test: it reads up to the first Enter, no further.
    console.Type(L"ok\rnext\r");
    ASSERT_EQ(console.PendingKeys(), 8U);
    HoldConsoleOpen(ClosingLine);
    EXPECT_NE(console.Screen().find(L"Press Enter to close this window."), std::wstring::npos);
    EXPECT_EQ(console.PendingKeys(), 5U);
}

// Written to a file, the output stays where it went, and nobody is asked to
// press a key that would only hold the tool up.
TEST(WindowsConsoleTest, WithOutputToAFileNothingIsAskedOrRead) {
    TempDir dir;
    const OwnConsole console;
    ASSERT_TRUE(console.Made());
    const std::wstring path = win32::Wide(dir.File("out.txt"));
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ::SetStdHandle(STD_OUTPUT_HANDLE, file);
    console.Type(L"\r");
    const DWORD typed = console.PendingKeys();
    const ConsoleState state = CurrentConsoleState();
    EXPECT_EQ(state.processes, 1);
    EXPECT_FALSE(state.outputOnIt);
    WriteLine(Stream::Out, "'caf\xC3\xA9'");
    HoldConsoleOpen(ClosingLine);
    ::CloseHandle(file);
    EXPECT_EQ(console.PendingKeys(), typed);
    EXPECT_EQ(dir.Read("out.txt"), "'caf\xC3\xA9'\r\n");
    EXPECT_EQ(console.Screen().find(L"Press Enter"), std::wstring::npos);
}

}  // namespace
}  // namespace woordreeks
