// SPDX-License-Identifier: GPL-3.0-or-later
// The commands the check prints as fixes, run as a lab would copy them into
// a shell in the folder: they must leave a folder the check finds in order,
// and never lose the file they rewrite when they fail.
#include "check/FolderCheck.h"

#include "check/FolderFixture.h"
#include "check/ReportText.h"
#include "support/SheetData.h"
#include "support/TempDir.h"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace woordreeks::testing {
namespace {

// The bytes of a text in UTF-16, little end first, as Notepad's "Unicode"
// saves it: its byte-order mark, then two bytes for each ASCII letter.
std::string Utf16(const std::string& ascii) {
    std::string bytes = "\xFF\xFE";
    for (char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// The command at the end of the finding's fix, after "for example: ".
std::string CommandOf(const Finding& finding) {
    const std::string lead = "for example: ";
    const std::size_t at = finding.fix.find(lead);
    return at == std::string::npos ? std::string() : finding.fix.substr(at + lead.size());
}

// Runs command with /bin/sh in folder; its exit status.
int RunInFolder(const std::string& folder, const std::string& command) {
    const int status = std::system(("cd '" + folder + "' && " + command).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FixCommandTest, RecodeCommandsLeaveTheFolderInOrder) {
    const std::string key = KeyFileBytes();
    const std::string cafeUtf8 = KeyFileBytes(KeyWords({{3, "CAF\xC3\x89"}}));
    const std::string cafe1252 = KeyFileBytes(KeyWords({{3, "CAF\xC9"}}));
    struct Row {
        const char* name;
        const char* file;
        std::string spoiled;
        FindingKind kind;
        std::string fixed;             // the file's bytes after the command
        std::vector<Where> left = {};  // the findings after it
    };
    // The recoded key word matches only with its É typed as a capital.
    const std::vector<Where> cafeLeft = {{"corword.txt", 3, W, K::KeyWordAccentedCase}};
    const Row rows[] = {
        {"a key with a byte-order mark", "corword.txt", "\xEF\xBB\xBF" + key, K::KeyByteOrderMark,
         key},
        {"a key with a byte-order mark and an accented letter", "corword.txt",
         "\xEF\xBB\xBF" + cafeUtf8, K::KeyByteOrderMark, cafe1252, cafeLeft},
        {"a key in UTF-8 without a mark", "corword.txt", cafeUtf8, K::KeyWordUtf8, cafe1252,
         cafeLeft},
        {"a key in UTF-16", "corword.txt", Utf16(key), K::KeyUtf16, key},
        {"a record in UTF-16", "vketres.txt", Utf16(Record), K::RecordUtf16, Record},
        {"a record with a byte-order mark", "vketres.txt", "\xEF\xBB\xBF" + Record,
         K::RecordByteOrderMark, Record},
        {"a record with a byte-order mark and an accented letter", "vketres.txt",
         "\xEF\xBB\xBFZo\xC3\xAB\r\n21\r\nV\r\n16/12/2024\r\n", K::RecordByteOrderMark,
         "Zo\xEB\r\n21\r\nV\r\n16/12/2024\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        WriteCleanFolder(dir);
        dir.Write(row.file, row.spoiled);
        const FolderReport before = CheckFolder(dir.path());
        const auto found = std::find_if(before.findings.begin(), before.findings.end(),
                                        [&](const Finding& f) { return f.kind == row.kind; });
        ASSERT_NE(found, before.findings.end()) << Describe(before);
        const std::string command = CommandOf(*found);
        ASSERT_FALSE(command.empty()) << FindingText(*found);
        EXPECT_EQ(RunInFolder(dir.path(), command), 0) << command;
        EXPECT_EQ(dir.Read(row.file), row.fixed) << command;
        const FolderReport after = CheckFolder(dir.path());
        EXPECT_EQ(Places(after), row.left) << Describe(after);
        EXPECT_EQ(after.verdict, Verdict::Ready);
    }
}

// A letter that Windows-1252 has no byte for: the conversion fails, and the
// key stays as it was, byte for byte.
TEST(FixCommandTest, FailedRecodeKeepsTheKey) {
    TempDir dir;
    WriteCleanFolder(dir);
    const std::string spoiled = "\xEF\xBB\xBF" + KeyFileBytes(KeyWords({{3,
                                                                         "\xC5\x81"
                                                                         "ODZ"}}));
    dir.Write("corword.txt", spoiled);
    const FolderReport report = CheckFolder(dir.path());
    ASSERT_FALSE(report.findings.empty());
    ASSERT_EQ(report.findings[0].kind, K::KeyByteOrderMark) << Describe(report);
    const std::string command = CommandOf(report.findings[0]);
    EXPECT_NE(RunInFolder(dir.path(), "(" + command + ") 2>/dev/null"), 0) << command;
    EXPECT_EQ(dir.Read("corword.txt"), spoiled);
}

// The check names the folder it looks at, and a lab that typed
// "woordreeks-check ~/lab" copies the fix into the shell it typed that in.
// The command must then fix the checked folder, and leave the files of the
// folder the shell is in, another lab's here, as they are.
TEST(FixCommandTest, CommandsFixTheCheckedFolderFromAnotherShellFolder) {
    struct Row {
        const char* name;
        const char* file;
        std::string spoiled;
        FindingKind kind;
        std::string lead;  // what stands before the command in the fix
    };
    const std::string key = KeyFileBytes();
    const Row rows[] = {
        {"antwoord.txt cut inside a quoted field", "antwoord.txt", "P023,a\r\nP024,\"c,d",
         K::AnswerFileOpenQuote, "at the end of the file: "},
        {"key with a byte-order mark", "corword.txt", "\xEF\xBB\xBF" + key, K::KeyByteOrderMark,
         "for example: "},
        {"record with a byte-order mark", "vketres.txt", "\xEF\xBB\xBF" + Record,
         K::RecordByteOrderMark, "for example: "},
    };
    // The folder as the lab names it: a plain path, or one whose name holds
    // what a shell would take apart (reached through a link of that name).
    for (const Row& row : rows) {
        for (const bool oddName : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (oddName ? ", odd folder name" : ""));
            TempDir checked;
            TempDir shellFolder;
            TempDir names;
            WriteCleanFolder(checked);
            WriteCleanFolder(shellFolder);
            if (!std::filesystem::exists(shellFolder.File(row.file))) {
                shellFolder.Write(row.file, "P001,x\r\n");  // the other lab's
            }
            checked.Write(row.file, row.spoiled);
            std::string folder = checked.path();
            if (oddName) {
                folder = names.path() + "/-lab 'one' $HOME \"x\"";
                std::filesystem::create_directory_symlink(checked.path(), folder);
            }
            const std::string otherBefore = shellFolder.Read(row.file);
            const FolderReport before = CheckFolder(folder);
            const auto found = std::find_if(before.findings.begin(), before.findings.end(),
                                            [&](const Finding& f) { return f.kind == row.kind; });
            ASSERT_NE(found, before.findings.end()) << Describe(before);
            const std::size_t at = found->fix.find(row.lead);
            ASSERT_NE(at, std::string::npos) << FindingText(*found);
            const std::string command = found->fix.substr(at + row.lead.size());
            EXPECT_EQ(RunInFolder(shellFolder.path(), command), 0) << command;
            EXPECT_EQ(shellFolder.Read(row.file), otherBefore)
                << "the command changed the shell folder's " << row.file << ": " << command;
            const FolderReport after = CheckFolder(checked.path());
            EXPECT_EQ(after.verdict, Verdict::Ready) << command << "\n" << Describe(after);
        }
    }
}

}  // namespace
}  // namespace woordreeks::testing
