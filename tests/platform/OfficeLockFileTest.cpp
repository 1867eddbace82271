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
#include <string>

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
    struct Row {
        const char* path;
        const char* lockFile;
    };
    const Row rows[] = {
        {"ketres.txt", ".~lock.ketres.txt#"},
        {"/home/lab/ketres.txt", "/home/lab/.~lock.ketres.txt#"},
        {"lab/proef 3/vketres.txt", "lab/proef 3/.~lock.vketres.txt#"},
        {"C:\\Lab\\corword.txt", "C:\\Lab\\.~lock.corword.txt#"},
        {"D:/Lab\\ketres.txt", "D:/Lab\\.~lock.ketres.txt#"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(OfficeLockFileOf(row.path), row.lockFile);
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
    TempDir dir;
    dir.Write("ketres.txt", "");
    dir.Write(".~lock.ketres.txt#", ",,pc7,16.12.2024 10:02,file:///home/lab/.config;");
    EXPECT_TRUE(
        ThrowsIoError([&] { AppendFile file(dir.File("ketres.txt")); }, io_code::SharingViolation));
    fs::remove(dir.File(".~lock.ketres.txt#"));
    AppendFile file(dir.File("ketres.txt"));
    file.Write("x");
    file.Commit();
    EXPECT_EQ(dir.Read("ketres.txt"), "x");
}

// The stat for the lock file is a stat by path like any other: when it
// fails, the lock file counts as absent and the open goes on to tell what
// is wrong with the file itself, if anything.
TEST(OfficeLockFileTest, AFailingStatForTheLockFileIsNoLockFile) {
    TempDir dir;
    dir.Write("ketres.txt", "");
    dir.Write(".~lock.ketres.txt#", "");
    SysFault fault(
        {SysFault::Call::Stat, testing::native::DeviceError, ".~lock.ketres.txt#", 0, true});
    EXPECT_EQ(ReadOpen(dir.File("ketres.txt")), 0);
    EXPECT_EQ(AppendOpen(dir.File("ketres.txt")), 0);
    EXPECT_EQ(fault.Failures(), 2);
}

}  // namespace
}  // namespace woordreeks
