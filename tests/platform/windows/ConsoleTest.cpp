// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Console.h"

#include "platform/ConsoleWrap.h"
#include "platform/windows/Win32.h"
#include "support/TempDir.h"
#include "support/windows/OwnConsole.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

const std::string LongLine =
    "ketres.txt: error: may not be written, so the save would stop with \"File access denied.\" "
    "To fix: clear its read-only mark: untick Read-only in the file's Properties, or type "
    "attrib -r ketres.txt in a Command Prompt in the folder";

// The console breaks a line where its buffer's row ends, in the middle of a
// word; the tool breaks it first, between words. To a file the line goes
// whole.
TEST(WindowsConsoleTest, LinesAreBrokenToTheWidthOfTheConsoleOnly) {
    constexpr SHORT Columns = 40;
    TempDir dir;
    const OwnConsole console;
    ASSERT_TRUE(console.Made());
    HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    // The window may not be wider than its buffer: narrow it first.
    const SMALL_RECT window{0, 0, Columns - 1, 9};
    ::SetConsoleWindowInfo(output, TRUE, &window);
    ASSERT_TRUE(::SetConsoleScreenBufferSize(output, COORD{Columns, 200}));
    EXPECT_EQ(ConsoleColumns(Stream::Out), Columns);
    WriteLine(Stream::Out, LongLine);
    const std::vector<std::string> lines = WrapForConsole(LongLine, Columns);
    ASSERT_GT(lines.size(), 2U);
    const std::wstring screen = console.Screen();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        std::wstring row = screen.substr(i * Columns, Columns);
        row.erase(row.find_last_not_of(L' ') + 1);
        EXPECT_EQ(row, win32::Wide(lines[i]));
    }

    const std::wstring path = win32::Wide(dir.File("out.txt"));
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ::SetStdHandle(STD_OUTPUT_HANDLE, file);
    const int toFile = ConsoleColumns(Stream::Out);
    WriteLine(Stream::Out, LongLine);
    ::SetStdHandle(STD_OUTPUT_HANDLE, output);
    ::CloseHandle(file);
    EXPECT_EQ(toFile, 0);
    EXPECT_EQ(dir.Read("out.txt"), LongLine + "\r\n");
}

}  // namespace
}  // namespace woordreeks
