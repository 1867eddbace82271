// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/FolderFixture.h"
#include "check/ReportText.h"
#include "platform/Console.h"
#include "support/SheetData.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace woordreeks::testing {
namespace {

namespace fs = std::filesystem;

const std::string FolderLineStart = "Checking the folder ";

std::vector<std::string> Lines(const std::string& output) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < output.size();) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos) {
            end = output.size();
        }
        std::string line = output.substr(start, end - start);
        if (line.ends_with('\r')) {
            line.pop_back();
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::string FirstLine(const std::string& output) {
    const std::vector<std::string> lines = Lines(output);
    return lines.empty() ? std::string() : lines.front();
}

std::string LastLine(const std::string& output) {
    const std::vector<std::string> lines = Lines(output);
    return lines.empty() ? std::string() : lines.back();
}

fs::path PathOf(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

// Whether the first line names folder, as an absolute path: the same folder
// when it exists, the same name in the same parent when it does not.
::testing::AssertionResult NamesFolder(const std::string& output, const std::string& folder,
                                       const std::string& after = "") {
    const std::string first = FirstLine(output);
    if (!first.starts_with(FolderLineStart) || !first.ends_with(after)) {
        return ::testing::AssertionFailure() << "first line: " << first;
    }
    const fs::path shown = PathOf(
        first.substr(FolderLineStart.size(), first.size() - FolderLineStart.size() - after.size()));
    const fs::path expected = PathOf(folder);
    std::error_code error;
    const bool same = fs::exists(expected)
                          ? fs::equivalent(shown, expected, error)
                          : fs::equivalent(shown.parent_path(), expected.parent_path(), error) &&
                                shown.filename() == expected.filename();
    if (!shown.is_absolute() || !same) {
        return ::testing::AssertionFailure() << "names " << first << ", not " << folder;
    }
    return ::testing::AssertionSuccess();
}

TEST(CheckProgramTest, ExitStatusFirstAndLastLine) {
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
        std::string folderNamed;  // empty for a usage error, which says what is wrong first
        std::string afterFolder;
        std::string lastLineStart;
    };
    const Row rows[] = {
        {"ready", {clean.path()}, "", 0, clean.path(), "", "Ready:"},
        {"ready with a warning",
         {warned.path()},
         "",
         0,
         warned.path(),
         "",
         "Ready, with 1 warning"},
        {"not ready", {spoiled.path()}, "", 1, spoiled.path(), "", "NOT READY: fix 1 error"},
        {"the current folder by default", {}, clean.path(), 0, clean.path(), "", "Ready:"},
        {"the current folder named", {"."}, spoiled.path(), 1, spoiled.path(), "", "NOT READY:"},
        {"folder missing",
         {clean.File("nothing")},
         "",
         2,
         clean.File("nothing"),
         "",
         "Could not look:"},
        // A file dragged onto the tool: the folder that holds it.
        {"a file stands for its folder",
         {clean.File("ketres.txt")},
         "",
         0,
         clean.path(),
         ", which holds ketres.txt",
         "Ready:"},
        {"a file of a spoiled folder",
         {spoiled.File("corword.txt")},
         "",
         1,
         spoiled.path(),
         ", which holds corword.txt",
         "NOT READY:"},
        {"two folders", {clean.path(), clean.path()}, "", 2, "", "", "usage:"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CheckRun run = RunCheck(row.args, row.workingFolder);
        EXPECT_EQ(run.status, row.status) << run.output;
        EXPECT_TRUE(LastLine(run.output).starts_with(row.lastLineStart)) << run.output;
        if (row.folderNamed.empty()) {
            EXPECT_TRUE(
                FirstLine(run.output).starts_with("woordreeks-check: one folder at a time: "))
                << run.output;
        } else {
            EXPECT_TRUE(NamesFolder(run.output, row.folderNamed, row.afterFolder));
        }
        // Output to a file: no one is asked to press a key, and nothing waits
        // (a wait would hang this test).
        EXPECT_EQ(run.output.find("Press Enter"), std::string::npos) << run.output;
    }
    CheckRun spoiledRun = RunCheck({spoiled.path()});
    const std::vector<std::string> lines = Lines(spoiledRun.output);
    ASSERT_GE(lines.size(), 3U) << spoiledRun.output;
    EXPECT_TRUE(lines[1].starts_with("corword.txt line 1: error: ")) << spoiledRun.output;
}

// A folder name as the lab typed it or Explorer passes it, with blanks and
// letters that are not ASCII: the tool takes its argument as UTF-8, which is
// what the file layer opens, and names it back as it is.
TEST(CheckProgramTest, AFolderWithBlanksAndAccentsInItsName) {
    TempDir dir;
    WriteCleanFolder(dir);
    const fs::path accented = PathOf(dir.path()) / fs::path(u8"proef 3 \u00E9\u00EB");
    fs::create_directory(accented);
    for (const char* name : {"corword.txt", "vketres.txt", "ketres.txt"}) {
        fs::copy_file(PathOf(dir.File(name)), accented / name);
    }
    const std::u8string path = accented.generic_u8string();
    const std::string utf8(path.begin(), path.end());
    for (const std::string& given : {utf8, utf8 + "/vketres.txt"}) {
        SCOPED_TRACE(given);
        CheckRun run = RunCheck({given});
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_TRUE(NamesFolder(run.output, utf8,
                                given == utf8 ? std::string() : ", which holds vketres.txt"));
        EXPECT_NE(FirstLine(run.output).find("proef 3 \xC3\xA9\xC3\xAB"), std::string::npos)
            << run.output;
        EXPECT_TRUE(LastLine(run.output).starts_with("Ready:")) << run.output;
    }
    CheckRun inside = RunCheck({}, utf8);
    EXPECT_EQ(inside.status, 0) << inside.output;
    EXPECT_TRUE(NamesFolder(inside.output, utf8));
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

// The sentence that takes the place of a check when the tool works in a folder
// it was not meant for; the system's side of it is tested where each system
// runs the tool.
TEST(CheckProgramTest, WhyNotInTheStartFolder) {
    struct Row {
        const char* name;
        StartFolder start;
        std::vector<std::string> said;  // empty: the check goes ahead
    };
    const Row rows[] = {
        {"an ordinary working folder", {"/lab", false, "", EntryError::None, 0}, {}},
        {"the Windows folder, no shortcut",
         {"C:\\windows", true, "", EntryError::None, 0},
         {"started in C:\\windows, a folder of Windows itself", "does not exist, or",
          "drag the lab folder onto woordreeks-check.exe"}},
        {"a shortcut's folder that is gone",
         {"C:\\windows\\system32", true, "D:\\Lab\\Proef 3", EntryError::Missing, 0},
         {"started in C:\\windows\\system32", "\"Start in\" folder D:\\Lab\\Proef 3 does not exist",
          "shortcut's properties"}},
        {"a shortcut's folder this user may not enter",
         {"C:\\windows", true, "\\\\server\\lab", EntryError::Denied, 0},
         {"\\\\server\\lab may not be entered by this user"}},
        {"a shortcut's folder that is a file",
         {"C:\\windows", true, "D:\\lab.txt", EntryError::NotAFolder, 0},
         {"D:\\lab.txt is a file, not a folder"}},
        {"a shortcut's folder with another error",
         {"C:\\windows", true, "N:\\lab", EntryError::Other, 59},
         {"N:\\lab cannot be entered (system error 59)"}},
        {"a working folder removed after it was entered",
         {"", false, "/home/lab/proef", EntryError::Missing, 2},
         {"the folder this was started in, /home/lab/proef, no longer exists",
          "woordreeks-check FOLDER"}},
        {"a working folder that cannot be named",
         {"", false, "", EntryError::Denied, 13},
         {"the folder this was started in cannot be named, since a folder on its path may not "
          "be read"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<std::string> why = WhyNotInStartFolder(row.start);
        ASSERT_EQ(why.has_value(), !row.said.empty());
        for (const std::string& part : row.said) {
            EXPECT_NE(why->find(part), std::string::npos) << *why;
        }
    }
}

}  // namespace
}  // namespace woordreeks::testing
