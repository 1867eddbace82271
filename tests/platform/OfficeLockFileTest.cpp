// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/OfficeLockFile.h"

#include "platform/File.h"
#include "platform/IoError.h"
#include "support/IoErrorMatchers.h"
#include "support/NativeErrors.h"
#include "support/SysFault.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace woordreeks {
namespace {

namespace fs = std::filesystem;
using testing::SysFault;
using testing::TempDir;
using testing::ThrowsIoError;

// The code each of the program's opens of path fails with; 0 when it opens.
int ReadOpen(const std::string& path) {
    try {
        ReadFile file(path);
    } catch (const IoError& error) {
        return error.Code();
    }
    return 0;
}
int AppendOpen(const std::string& path) {
    try {
        AppendFile file(path);
    } catch (const IoError& error) {
        return error.Code();
    }
    return 0;
}

TEST(OfficeLockFileTest, TheLockFileStandsBesideTheDocument) {
    constexpr OfficeProgram LibreOffice = OfficeProgram::LibreOffice;
    constexpr OfficeProgram Excel = OfficeProgram::Excel;
    struct Row {
        const char* path;
        OfficeProgram program;
        const char* lockFile;
    };
    const Row rows[] = {
        {"ketres.txt", LibreOffice, ".~lock.ketres.txt#"},
        {"/home/lab/ketres.txt", LibreOffice, "/home/lab/.~lock.ketres.txt#"},
        {"lab/proef 3/vketres.txt", LibreOffice, "lab/proef 3/.~lock.vketres.txt#"},
        {"C:\\Lab\\corword.txt", LibreOffice, "C:\\Lab\\.~lock.corword.txt#"},
        {"D:/Lab\\ketres.txt", LibreOffice, "D:/Lab\\.~lock.ketres.txt#"},
        {"ketres.txt", Excel, "~$ketres.txt"},
        {"/home/lab/antwoord.txt", Excel, "/home/lab/~$antwoord.txt"},
        {"C:\\Lab\\vketres.txt", Excel, "C:\\Lab\\~$vketres.txt"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(OfficeLockFileOf(row.path, row.program), row.lockFile);
    }
}

// A spreadsheet's lock file beside a file refuses every open of the save
// with the sharing violation, as a spreadsheet that holds the file open does
// on Windows; only the lock file of that very file counts.
TEST(OfficeLockFileTest, ALockFileRefusesTheOpensOfTheSave) {
    struct Row {
        const char* name;
        const char* lockFile;  // made beside the files
        bool asFolder;
        const char* opened;
        int code;  // of both opens
    };
    const Row rows[] = {
        {"the table's lock file", ".~lock.ketres.txt#", false, "ketres.txt",
         io_code::SharingViolation},
        {"the record's lock file", ".~lock.vketres.txt#", false, "vketres.txt",
         io_code::SharingViolation},
        {"a lock file that is a folder", ".~lock.ketres.txt#", true, "ketres.txt",
         io_code::SharingViolation},
        {"another document's lock file", ".~lock.corword.txt#", false, "ketres.txt", 0},
        {"a name that only looks alike", ".~lock.ketres.txt", false, "ketres.txt", 0},
        {"the lock file of a file that is not there", ".~lock.missing.txt#", false, "missing.txt",
         io_code::FileNotFound},
        {"Excel's owner file of the table", "~$ketres.txt", false, "ketres.txt",
         io_code::SharingViolation},
        {"Excel's owner file of the record", "~$vketres.txt", false, "vketres.txt",
         io_code::SharingViolation},
        {"another document's owner file", "~$corword.txt", false, "ketres.txt", 0},
        {"an owner file's name without its tilde", "$ketres.txt", false, "ketres.txt", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        dir.Write("ketres.txt", "P021,23,\r\n");
        dir.Write("vketres.txt", "P023\r\n");
        if (row.asFolder) {
            fs::create_directory(dir.File(row.lockFile));
        } else {
            dir.Write(row.lockFile, ",Lab,pc7,16.12.2024 10:02,file:///home/lab/.config;");
        }
        EXPECT_EQ(ReadOpen(dir.File(row.opened)), row.code);
        EXPECT_EQ(AppendOpen(dir.File(row.opened)), row.code);
        EXPECT_EQ(dir.Read("ketres.txt"), "P021,23,\r\n");
    }
}

// A lock file left behind by a spreadsheet that crashed blocks the save
// until it is removed, and nothing else stays in the way then.
TEST(OfficeLockFileTest, RemovingALeftLockFileLetsTheSaveIn) {
    for (const char* lockFile : {".~lock.ketres.txt#", "~$ketres.txt"}) {
        SCOPED_TRACE(lockFile);
        TempDir dir;
        dir.Write("ketres.txt", "");
        dir.Write(lockFile, ",,pc7,16.12.2024 10:02,file:///home/lab/.config;");
        EXPECT_TRUE(ThrowsIoError([&] { AppendFile file(dir.File("ketres.txt")); },
                                  io_code::SharingViolation));
        fs::remove(dir.File(lockFile));
        AppendFile file(dir.File("ketres.txt"));
        file.Write("x");
        file.Commit();
        EXPECT_EQ(dir.Read("ketres.txt"), "x");
    }
}

// Which program's lock file stands beside a document, LibreOffice's where
// both do: the check names the program and the file to delete.
TEST(OfficeLockFileTest, TheLockFileFoundSaysWhoseItIs) {
    struct Row {
        const char* name;
        std::vector<std::string> lockFiles;
        std::optional<OfficeProgram> found;
        const char* foundFile;
    };
    const Row rows[] = {
        {"none", {}, std::nullopt, ""},
        {"LibreOffice's", {".~lock.ketres.txt#"}, OfficeProgram::LibreOffice, ".~lock.ketres.txt#"},
        {"Excel's", {"~$ketres.txt"}, OfficeProgram::Excel, "~$ketres.txt"},
        {"both",
         {"~$ketres.txt", ".~lock.ketres.txt#"},
         OfficeProgram::LibreOffice,
         ".~lock.ketres.txt#"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        dir.Write("ketres.txt", "");
        for (const std::string& lockFile : row.lockFiles) {
            dir.Write(lockFile, "");
        }
        for (const auto& find : {FindOfficeLockFile, ProbeOfficeLockFile}) {
            const std::optional<OfficeLock> lock = find(dir.File("ketres.txt"));
            ASSERT_EQ(lock.has_value(), row.found.has_value());
            if (lock) {
                EXPECT_EQ(lock->program, *row.found);
                EXPECT_EQ(lock->path, dir.File(row.foundFile));
            }
        }
        EXPECT_EQ(HasOfficeLockFile(dir.File("ketres.txt")), row.found.has_value());
    }
}

// The stat for a lock file is a stat by path like any other: when it fails,
// the save counts that lock file as absent and its open goes on to tell
// what is wrong with the file itself, if anything. The inspection, which
// must not promise what it cannot know, is told that the stat failed.
TEST(OfficeLockFileTest, AFailingStatForTheLockFileIsNoLockFileToTheSave) {
    for (const char* lockFile : {".~lock.ketres.txt#", "~$ketres.txt"}) {
        SCOPED_TRACE(lockFile);
        TempDir dir;
        dir.Write("ketres.txt", "");
        dir.Write(lockFile, "");
        SysFault fault({SysFault::Call::Stat, testing::native::DeviceError, lockFile, 0, true});
        EXPECT_EQ(ReadOpen(dir.File("ketres.txt")), 0);
        EXPECT_EQ(AppendOpen(dir.File("ketres.txt")), 0);
        EXPECT_EQ(fault.Failures(), 2);
        EXPECT_FALSE(FindOfficeLockFile(dir.File("ketres.txt")));
        EXPECT_TRUE(ThrowsIoError([&] { ProbeOfficeLockFile(dir.File("ketres.txt")); },
                                  io_code::DeviceError));
    }
}

}  // namespace
}  // namespace woordreeks
