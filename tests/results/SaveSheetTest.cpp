// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/SaveSheet.h"

#include "platform/ByteSource.h"
#include "platform/File.h"
#include "results/SaveSheetFixture.h"
#include "support/FileCallLog.h"
#include "support/IoErrorMatchers.h"
#include "support/NativeErrors.h"
#include "support/SysFault.h"
#include "support/WorkingFolderGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace woordreeks {
namespace {

using namespace testing;
using Call = SysFault::Call;

TEST_F(SaveSheetTest, ASuccessfulPressWritesBothFilesThenClosesTheSheet) {
    EXPECT_TRUE(Press());
    ExpectSavedOnce();
}

TEST_F(SaveSheetTest, AnEmptySheetIsScoredLikeAnyOther) {
    EXPECT_TRUE(Press(TypedTexts{}));
    ExpectSavedOnce("0,0,0,0,0,0,\r\n", "0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n");
}

TEST_F(SaveSheetTest, MissingFilesAreReportedInTheOrderTheyAreOpened) {
    struct Row {
        const char* name;
        std::vector<const char*> missing;
    };
    const Row rows[] = {
        {"answer key", {"corword.txt"}},
        {"results table", {"ketres.txt"}},
        {"participant record", {"vketres.txt"}},
        {"all three", {"corword.txt", "ketres.txt", "vketres.txt"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        for (const char* name : row.missing) {
            Remove(name);
        }
        EXPECT_TRUE(ThrowsIoError([&] { Press(); }, 2));
        EXPECT_EQ(closes, 0) << "the sheet was closed after a failure";
        for (const char* name : {"corword.txt", "ketres.txt", "vketres.txt"}) {
            bool wasRemoved = std::find(row.missing.begin(), row.missing.end(),
                                        std::string_view(name)) != row.missing.end();
            EXPECT_EQ(std::filesystem::exists(dir.File(name)), !wasRemoved) << name;
        }
    }
    // Once the files are back, the next press saves normally.
    SetUp();
    EXPECT_TRUE(Press());
    ExpectSavedOnce();
}

TEST_F(SaveSheetTest, WithBothResultFilesGoneTheResultsTableIsReported) {
    // A folder in place of the participant record would say 5; the 2 shows
    // which file was opened first.
    Remove("ketres.txt");
    Remove("vketres.txt");
    std::filesystem::create_directory(dir.File("vketres.txt"));
    EXPECT_TRUE(ThrowsIoError([&] { Press(); }, 2));
}

TEST_F(SaveSheetTest, AFileHeldByAnotherOpenIsASharingViolationUntilReleased) {
    for (const char* name : {"corword.txt", "ketres.txt", "vketres.txt"}) {
        SCOPED_TRACE(name);
        {
            AppendFile holder(dir.File(name));
            EXPECT_TRUE(ThrowsIoError([&] { Press(); }, 32));
            holder.Commit();
        }
        ExpectUntouched();
    }
    EXPECT_TRUE(Press());
    ExpectSavedOnce();
}

TEST_F(SaveSheetTest, ByDefaultTheFilesAreThoseOfTheWorkingDirectory) {
    testing::WorkingFolderGuard here(dir.path());
    int closed = 0;
    SaveSheet(TypedPerfectSheet(), [&] { ++closed; });
    EXPECT_EQ(closed, 1);
    ExpectSavedOnce();
}

// Whatever happened to the files before, in this run or an earlier one, a
// successful press leaves this press's line last in the table and its six
// scores last in the participant record file, and writes a results line only
// where the table does not already end with it. The state that only a crash
// makes is in the POSIX table of the same name.
TEST_F(SaveSheetTest, ASuccessfulPressEndsBothFilesWithItsOwnLines) {
    const std::string unended = PerfectLine.substr(0, PerfectLine.size() - 2);
    auto failAtTheRecord = [this](const TypedTexts& texts) {
        SysFault fault({Call::Open, native::AccessDenied, "vketres.txt", 1});
        EXPECT_TRUE(ThrowsIoError([&] { Press(texts); }, 5));
    };
    const GuardRow rows[] = {
        {"a fresh table", [] {}, PerfectLine},
        {"the table ends with this line, as a save cut off at the record leaves it",
         [&] { dir.Write("ketres.txt", OldTable + PerfectLine); }, PerfectLine},
        {"the table ends with these scores for another participant",
         [&] { dir.Write("ketres.txt", OldTable + "P018,23," + PerfectFields); },
         "P018,23," + PerfectFields + PerfectLine},
        {"the table's last line only ends with this line",
         [&] { dir.Write("ketres.txt", OldTable + "X" + PerfectLine); },
         "X" + PerfectLine + PerfectLine},
        {"the line stands in the table, but not last",
         [&] { dir.Write("ketres.txt", OldTable + PerfectLine + GapLine); },
         PerfectLine + GapLine + PerfectLine},
        {"the table ends with this line without its line end",
         [&] { dir.Write("ketres.txt", OldTable + unended); }, unended + PerfectLine},
        {"a failure at the record after the line was complete",
         [&] { failAtTheRecord(TypedPerfectSheet()); }, PerfectLine},
        {"the table put back to its old bytes after that failure",
         [&] {
             failAtTheRecord(TypedPerfectSheet());
             dir.Write("ketres.txt", OldTable);
         },
         PerfectLine},
        {"answers A fail, B fail, A succeeds",
         [&] {
             failAtTheRecord(TypedPerfectSheet());
             failAtTheRecord(TypedGapSheet());
         },
         PerfectLine + GapLine + PerfectLine},
        {"a failed close whose cut-back failed too",
         [&] {
             SysFault fault({Call::Close, native::DeviceError, "ketres.txt"},
                            {Call::Ftruncate, native::DeviceError, "", 0, true});
             EXPECT_TRUE(ThrowsIoError([&] { Press(); }, 1117));
             EXPECT_EQ(dir.Read("ketres.txt"), OldTable + PerfectLine) << "the cut-back was made";
         },
         PerfectLine},
    };
    ExpectEachPressEndsBothFiles(rows);

    SCOPED_TRACE("a table that is this one line and nothing else");
    SetUp();
    dir.Write("ketres.txt", PerfectLine);
    EXPECT_TRUE(Press());
    EXPECT_EQ(dir.Read("ketres.txt"), PerfectLine);
}

TEST_F(SaveSheetTest, AFailureInAnyStepLeavesWholeLinesAndARetrySavesOnce) {
    struct Row {
        const char* name;
        SysFault::Rule rule;
        int code;
        bool tableLineDone;  // the results line is complete after the failure
    };
    const Row rows[] = {
        {"answer key read", {Call::Read, native::DeviceError, "corword.txt"}, 1117, false},
        {"answer key close", {Call::Close, native::DeviceError, "corword.txt"}, 1117, false},
        {"results table open refused", {Call::Open, native::AccessDenied, "ketres.txt"}, 5, false},
        {"participant record open refused",
         {Call::Open, native::AccessDenied, "vketres.txt"},
         5,
         false},
        {"participant record read", {Call::Read, native::DeviceError, "vketres.txt"}, 1117, false},
        {"results table write", {Call::Write, native::DiskFull, "ketres.txt"}, 112, false},
        {"results table flush", {Call::Fsync, native::DeviceError, "ketres.txt"}, 1117, false},
        {"results table close", {Call::Close, native::DeviceError, "ketres.txt"}, 1117, false},
        {"participant record close after reading",
         {Call::Close, native::DeviceError, "vketres.txt"},
         1117,
         true},
        {"participant record read-only for appending",
         {Call::Open, native::AccessDenied, "vketres.txt", 1},
         5,
         true},
        {"participant record write", {Call::Write, native::DiskFull, "vketres.txt"}, 112, true},
        {"participant record flush", {Call::Fsync, native::DeviceError, "vketres.txt"}, 1117, true},
        {"participant record close after appending",
         {Call::Close, native::DeviceError, "vketres.txt", 1},
         1117,
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        {
            SysFault fault(row.rule);
            EXPECT_TRUE(ThrowsIoError([&] { Press(); }, row.code));
            EXPECT_EQ(fault.Failures(), 1);
        }
        std::string table = OldTable + (row.tableLineDone ? "P017,23," + PerfectFields : "");
        EXPECT_EQ(dir.Read("ketres.txt"), table);
        EXPECT_EQ(dir.Read("vketres.txt"), OldRecord);
        // Every file was let go, and the same sheet is not written twice.
        EXPECT_TRUE(Press());
        ExpectSavedOnce();
    }
}

TEST_F(SaveSheetTest, AReadFailureMidCopyTakesBackWhatReachedTheResultsTable) {
    // So long that much of it has been written out to the results table by
    // the time the sixth read fails.
    const std::string longLine(8 * BufferedReader::BlockSize, 'P');
    dir.Write("vketres.txt", longLine + "\r\n");
    {
        SysFault fault({Call::Read, native::DeviceError, "vketres.txt", 5});
        EXPECT_TRUE(ThrowsIoError([&] { Press(); }, 1117));
        EXPECT_EQ(fault.Failures(), 1);
    }
    EXPECT_EQ(dir.Read("ketres.txt"), OldTable);
    EXPECT_EQ(dir.Read("vketres.txt"), longLine + "\r\n");
    EXPECT_TRUE(Press());
    EXPECT_EQ(dir.Read("ketres.txt"), OldTable + longLine + "," + PerfectFields);
    EXPECT_EQ(dir.Read("vketres.txt"), longLine + "\r\n" + PerfectLines);
}

TEST_F(SaveSheetTest, ChangedAnswersAfterAFailureGetALineOfTheirOwn) {
    {
        SysFault fault({Call::Open, native::AccessDenied, "vketres.txt", 1});
        EXPECT_TRUE(ThrowsIoError([&] { Press(); }, 5));
    }
    EXPECT_TRUE(Press(TypedGapSheet()));
    EXPECT_EQ(dir.Read("ketres.txt"),
              OldTable + "P017,23," + PerfectFields + "P017,23," + GapFields);
    EXPECT_EQ(dir.Read("vketres.txt"), OldRecord + GapLines);
}

TEST_F(SaveSheetTest, AChangedParticipantRecordAfterAFailureGetsALineOfItsOwn) {
    {
        SysFault fault({Call::Write, native::DiskFull, "vketres.txt"});
        EXPECT_TRUE(ThrowsIoError([&] { Press(); }, 112));
    }
    dir.Write("vketres.txt", OldRecord + "M\r\n");
    EXPECT_TRUE(Press());
    EXPECT_EQ(dir.Read("ketres.txt"),
              OldTable + "P017,23," + PerfectFields + "P017,23,M," + PerfectFields);
}

TEST_F(SaveSheetTest, AFailedReadBackOfTheTableChangesNothing) {
    const std::string table = OldTable + "P017,23," + PerfectFields;
    dir.Write("ketres.txt", table);
    {
        SysFault fault({Call::Pread, native::DeviceError, "ketres.txt"});
        EXPECT_TRUE(ThrowsIoError([&] { Press(); }, 1117));
        EXPECT_EQ(fault.Failures(), 1);
    }
    EXPECT_EQ(dir.Read("ketres.txt"), table);
    EXPECT_EQ(dir.Read("vketres.txt"), OldRecord);
    EXPECT_TRUE(Press());
    EXPECT_EQ(dir.Read("ketres.txt"), table);
    EXPECT_EQ(dir.Read("vketres.txt"), OldRecord + PerfectLines);
}

TEST_F(SaveSheetTest, ARepeatedFailureAtTheRecordStillWritesOneLine) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        SysFault fault({Call::Fsync, native::DeviceError, "vketres.txt"});
        EXPECT_TRUE(ThrowsIoError([&] { Press(); }, 1117));
    }
    EXPECT_TRUE(Press());
    ExpectSavedOnce();
}

TEST_F(SaveSheetTest, FilesAreOpenedFlushedAndClosedInTheirOrder) {
    FileCallLog log;
    EXPECT_TRUE(Press());
    // The key is read and let go before a result file is touched; the results
    // line is on the disk and its file closed before the participant record
    // file is opened to be appended to.
    const std::vector<std::string> expected = {
        "open corword.txt",  "close corword.txt", "open ketres.txt",   "open vketres.txt",
        "flush ketres.txt",  "close ketres.txt",  "close vketres.txt", "open vketres.txt",
        "flush vketres.txt", "close vketres.txt",
    };
    EXPECT_EQ(log.Entries(), expected);
}

}  // namespace
}  // namespace woordreeks
