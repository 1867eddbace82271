// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Console.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace woordreeks {
namespace {

namespace fs = std::filesystem;

fs::path PathOf(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

TEST(ConsoleTest, TheConsoleIsHeldOpenOnlyWhereItWouldCloseWithTheOutput) {
    struct Row {
        const char* name;
        ConsoleState state;
        bool held;
    };
    const Row rows[] = {
        {"double-clicked in Explorer: alone on its own console", {1, true}, true},
        {"from a Command Prompt: the shell is on the console too", {2, true}, false},
        {"from a batch file in a Command Prompt", {3, true}, false},
        {"alone on a console, output to a file", {1, false}, false},
        {"no console at all", {0, false}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ConsoleClosesAtEnd(row.state), row.held);
    }
}

TEST(ConsoleTest, PathsAreMadeAbsoluteAgainstTheWorkingFolder) {
    const fs::path here = fs::current_path();
    struct Row {
        const char* name;
        std::string path;
        fs::path absolute;
        fs::path folder;  // the one that holds it
    };
    const Row rows[] = {
        {"the working folder", ".", here, here.parent_path()},
        {"a name in it", "corword.txt", here / "corword.txt", here},
        {"a name in a folder below", "lab/corword.txt", here / "lab" / "corword.txt", here / "lab"},
        {"with a . step", "lab/./corword.txt", here / "lab" / "corword.txt", here / "lab"},
        {"a name with a blank and accents", "proef \xC3\xA9/k.txt",
         here / fs::path(u8"proef \u00E9") / "k.txt", here / fs::path(u8"proef \u00E9")},
        {"already absolute", here.generic_string() + "/lab", here / "lab", here},
#ifdef _WIN32
        {"a file at a drive's root", "C:\\corword.txt", "C:\\corword.txt", "C:\\"},
#else
        {"a file at the root", "/corword.txt", "/corword.txt", "/"},
#endif
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string absolute = AbsolutePath(row.path);
        EXPECT_TRUE(PathOf(absolute).is_absolute()) << absolute;
        EXPECT_EQ(PathOf(absolute), row.absolute.lexically_normal()) << absolute;
        EXPECT_EQ(PathOf(ContainingFolder(row.path)), row.folder.lexically_normal());
    }
}

}  // namespace
}  // namespace woordreeks
