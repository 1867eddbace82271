// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/FolderFixture.h"
#include "support/SheetData.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace woordreeks::testing {
namespace {

namespace fs = std::filesystem;

std::string LastLine(const std::string& output) {
    std::string text = output.substr(0, output.find_last_not_of("\r\n") + 1);
    return text.substr(text.find_last_of('\n') + 1);
}

TEST(CheckProgramTest, ExitStatusAndLastLine) {
    TempDir clean;
    WriteCleanFolder(clean);
    TempDir spoiled;
    WriteCleanFolder(spoiled);
    spoiled.Write("corword.txt", "\xEF\xBB\xBF" + KeyFileBytes());
    TempDir warned;
    WriteCleanFolder(warned);
    warned.Write("corword.txt", KeyFileBytes(KeyWords({{2, StandardKeyWord(1)}})));
    struct Row {
        const char* name;
        std::vector<std::string> args;
        std::string workingFolder;
        int status;
        std::string lastLineStart;
    };
    const Row rows[] = {
        {"ready", {clean.path()}, "", 0, "Ready:"},
        {"ready with a warning", {warned.path()}, "", 0, "Ready, with 1 warning"},
        {"not ready", {spoiled.path()}, "", 1, "NOT READY: mend 1 error"},
        {"the current folder by default", {}, clean.path(), 0, "Ready:"},
        {"the current folder named", {"."}, spoiled.path(), 1, "NOT READY:"},
        {"folder missing", {clean.File("nothing")}, "", 2, "Could not look:"},
        {"a file given as the folder", {clean.File("ketres.txt")}, "", 2, "Could not look:"},
        {"two folders", {clean.path(), clean.path()}, "", 2, "Exit"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CheckRun run = RunCheck(row.args, row.workingFolder);
        EXPECT_EQ(run.status, row.status) << run.output;
        EXPECT_TRUE(LastLine(run.output).starts_with(row.lastLineStart)) << run.output;
    }
    CheckRun spoiledRun = RunCheck({spoiled.path()});
    EXPECT_TRUE(spoiledRun.output.starts_with("corword.txt line 1: error: ")) << spoiledRun.output;
}

// A folder name as the lab typed it, with a letter that is not ASCII: the
// tool takes its argument as UTF-8, which is what the file layer opens.
TEST(CheckProgramTest, AFolderWithAnAccentedName) {
    TempDir dir;
    WriteCleanFolder(dir);
    const fs::path accented = fs::path(dir.path()) / fs::path(u8"proef \u00E9\u00EB");
    fs::create_directory(accented);
    for (const char* name : {"corword.txt", "vketres.txt", "ketres.txt"}) {
        fs::copy_file(fs::path(dir.File(name)), accented / name);
    }
    const std::u8string path = accented.generic_u8string();
    CheckRun run = RunCheck({std::string(path.begin(), path.end())});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(LastLine(run.output).starts_with("Ready:")) << run.output;
}

// A key word is quoted in UTF-8 whatever the file's own bytes: the Windows-1252
// letter of the key comes out as the two bytes of UTF-8.
TEST(CheckProgramTest, KeyWordsAreQuotedInUtf8) {
    TempDir dir;
    WriteCleanFolder(dir);
    dir.Write("corword.txt", KeyFileBytes(KeyWords({{5, "caf\xE9"}})));
    CheckRun run = RunCheck({dir.path()});
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("'caf\xC3\xA9' holds small letters"), std::string::npos)
        << run.output;
}

}  // namespace
}  // namespace woordreeks::testing
