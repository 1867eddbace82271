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
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace woordreeks {
namespace {

using namespace testing;
using Call = SysFault::Call;

// Two faults in a row: the record's write fails, and so does every
// truncation of the roll-back, so that the lines this press wrote to the
// other files stay there. Only then does a later press meet a line of this
// run at the end of a file.
SysFault FailAtTheRecordAndAtTheRollBack() {
    return SysFault({Call::Write, native::DiskFull, "vketres.txt"},
                    {Call::Ftruncate, native::DeviceError, "", 0, true});
}

TEST_F(SaveSheetTest, ASuccessfulPressWritesBothFilesAndReturns) {
    EXPECT_NO_THROW(Press());
    ExpectSavedOnce();
}

TEST_F(SaveSheetTest, AnEmptySheetIsScoredLikeAnyOther) {
    EXPECT_NO_THROW(Press(Utf16BoxTexts{}));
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
        EXPECT_EQ(saves, 0) << "a save returned after a failure";
        for (const char* name : {"corword.txt", "ketres.txt", "vketres.txt"}) {
            bool wasRemoved = std::find(row.missing.begin(), row.missing.end(),
                                        std::string_view(name)) != row.missing.end();
            EXPECT_EQ(std::filesystem::exists(dir.File(name)), !wasRemoved) << name;
        }
    }
    // Once the files are back, the next press saves normally.
    SetUp();
    EXPECT_NO_THROW(Press());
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
    EXPECT_NO_THROW(Press());
    ExpectSavedOnce();
}

TEST_F(SaveSheetTest, ByDefaultTheFilesAreThoseOfTheWorkingDirectory) {
    testing::WorkingFolderGuard here(dir.path());
    EXPECT_NO_THROW(SaveSheet(TypedPerfectSheet(), run, SheetFiles{}));
    ExpectSavedOnce();
}

// Whatever happened to the files before, in this run or an earlier one, a
// successful press leaves this press's line last in the table and its six
// scores last in the participant record file. It leaves out only a line that
// an earlier press of this run wrote and that still ends the table, or all of
// a save that both files already hold. The states that only a crash makes are
// in the POSIX table of the same name.
TEST_F(SaveSheetTest, ASuccessfulPressEndsBothFilesWithItsOwnLines) {
    const std::string unended = PerfectLine.substr(0, PerfectLine.size() - 2);
    auto failAtTheRecord = [this](const Utf16BoxTexts& texts) {
        SysFault fault = FailAtTheRecordAndAtTheRollBack();
        EXPECT_TRUE(ThrowsIoError([&] { Press(texts); }, 112));
    };
    const GuardRow rows[] = {
        {"a fresh table", [] {}, PerfectLine},
        // The table cannot tell this from a save of an earlier run interrupted
        // at the record: a visible second line rather than a lost one.
        {"a retest: the previous participant had the same record and scores",
         [&] { dir.Write("ketres.txt", OldTable + PerfectLine); }, PerfectLine + PerfectLine},
        {"both files hold this save, as a run that stopped after it leaves them",
         [&] {
             dir.Write("ketres.txt", OldTable + PerfectLine);
             dir.Write("vketres.txt", OldRecord + PerfectLines);
         },
         PerfectLine},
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
         [&] { dir.Write("ketres.txt", OldTable + unended); }, unended + "\r\n" + PerfectLine},
        {"a failure at the record after the line was written, its roll-back failing too",
         [&] { failAtTheRecord(TypedPerfectSheet()); }, PerfectLine},
        {"a failure at the record, rolled back",
         [&] {
             SysFault fault({Call::Write, native::DiskFull, "vketres.txt"});
             EXPECT_TRUE(ThrowsIoError([&] { Press(); }, 112));
             EXPECT_EQ(dir.Read("ketres.txt"), OldTable);
         },
         PerfectLine},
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
        // The second press's line was taken back out, so the table ends
        // again with the line of the first, which this run wrote.
        {"answers A fail at the record, B fail at the table, A succeeds",
         [&] {
             failAtTheRecord(TypedPerfectSheet());
             SysFault fault({Call::Write, native::DiskFull, "ketres.txt"});
             EXPECT_TRUE(ThrowsIoError([&] { Press(TypedGapSheet()); }, 112));
             EXPECT_EQ(dir.Read("ketres.txt"), OldTable + PerfectLine);
         },
         PerfectLine},
        {"a failed flush of the table whose truncation failed too",
         [&] {
             SysFault fault({Call::Fsync, native::DeviceError, "ketres.txt"},
                            {Call::Ftruncate, native::DeviceError, "", 0, true});
             EXPECT_TRUE(ThrowsIoError([&] { Press(); }, 1117));
             EXPECT_EQ(dir.Read("ketres.txt"), OldTable + PerfectLine) << "the truncation was made";
         },
         PerfectLine},
        {"a failed flush of the record whose truncation failed too",
         [&] {
             SysFault fault({Call::Fsync, native::DeviceError, "vketres.txt"},
                            {Call::Ftruncate, native::DeviceError, "", 0, true});
             EXPECT_TRUE(ThrowsIoError([&] { Press(); }, 1117));
             EXPECT_EQ(dir.Read("vketres.txt"), OldRecord + PerfectLines)
                 << "the truncation was made";
         },
         PerfectLine},
        // Only the record's truncation fails: the table's line is taken
        // back out, the scores stay, and are this run's.
        {"a failed flush of the record whose own truncation failed too",
         [&] {
             SysFault fault({Call::Fsync, native::DeviceError, "vketres.txt"},
                            {Call::Ftruncate, native::DeviceError, "vketres.txt", 0, true});
             EXPECT_TRUE(ThrowsIoError([&] { Press(); }, 1117));
             EXPECT_EQ(dir.Read("ketres.txt"), OldTable);
             EXPECT_EQ(dir.Read("vketres.txt"), OldRecord + PerfectLines);
         },
         PerfectLine},
        {"a failed close of the table, after the record has its scores",
         [&] {
             SysFault fault({Call::Close, native::DeviceError, "ketres.txt"});
             EXPECT_TRUE(ThrowsIoError([&] { Press(); }, 1117));
         },
         PerfectLine},
    };
    ExpectEachPressEndsBothFiles(rows);
}

// The one state recognised across runs: both files hold all that this save
// writes. Anything short of it gets a line of its own.
TEST_F(SaveSheetTest, ASaveBothFilesAlreadyHoldIsNotWrittenAgain) {
    struct Row {
        const char* name;
        std::string table;   // before the press
        std::string record;  // before the press
        std::string added;   // what the press must add to the table
    };
    const Row rows[] = {
        {"the table is this one line and nothing else", PerfectLine, OldRecord + PerfectLines, ""},
        {"after earlier lines", OldTable + PerfectLine, OldRecord + PerfectLines, ""},
        {"a record whose last line had no line break", OldTable + PerfectLine,
         "P017\r\n23" + PerfectLines, ""},
        {"a record that ends its lines with a Ctrl-Z", OldTable + "P017," + PerfectFields,
         "P017\r\n\x1A"
         "old\r\n" +
             PerfectLines,
         ""},
        {"a record that held no line", OldTable + PerfectFields, PerfectLines, ""},
        {"the record ends with other scores", OldTable + "P017,23," + GapFields,
         OldRecord + GapLines, "P017,23,59,59,57,17,20,20," + PerfectFields},
        {"the table's last line ends with the line but is longer", OldTable + "X" + PerfectLine,
         OldRecord + PerfectLines, "P017,23,60,60,60,20,20,20," + PerfectFields},
        {"the table's last line is the record's line without its scores",
         OldTable + "P017,23," + PerfectFields, OldRecord + PerfectLines + PerfectLines,
         "P017,23,60,60,60,20,20,20,60,60,60,20,20,20," + PerfectFields},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        dir.Write("ketres.txt", row.table);
        dir.Write("vketres.txt", row.record);
        EXPECT_NO_THROW(Press());
        EXPECT_EQ(dir.Read("ketres.txt"), row.table + row.added);
        EXPECT_EQ(dir.Read("vketres.txt"), row.record + (row.added.empty() ? "" : PerfectLines));
    }
}

// Each results line up to the limit goes to the table in one write, so that
// neither a kill nor a writer that takes no lock can leave part of it; a
// longer one goes in pieces and is still taken back whole when one fails.
TEST_F(SaveSheetTest, AResultsLineWithinTheLimitIsOneWrite) {
    struct Row {
        const char* name;
        std::size_t lineSize;
        bool secondWrite;
    };
    const Row rows[] = {
        {"a short line", PerfectLine.size(), false},
        {"a line of exactly the limit", WholeWriteLimit, false},
        {"a line one byte longer", WholeWriteLimit + 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        // One record line: its text, its comma, then the score fields.
        const std::size_t textSize = row.lineSize - 1 - PerfectFields.size();
        const std::string record(textSize, 'r');
        dir.Write("vketres.txt", record);
        {
            SysFault fault({Call::Write, native::DiskFull, "ketres.txt", 1});
            if (row.secondWrite) {
                EXPECT_TRUE(ThrowsIoError([&] { Press(); }, 112));
            } else {
                EXPECT_NO_THROW(Press());
            }
            EXPECT_EQ(fault.Failures(), row.secondWrite ? 1 : 0);
        }
        if (row.secondWrite) {
            EXPECT_EQ(dir.Read("ketres.txt"), OldTable);
            EXPECT_NO_THROW(Press());
        }
        EXPECT_EQ(dir.Read("ketres.txt"), OldTable + record + "," + PerfectFields);
        EXPECT_EQ(dir.Read("vketres.txt"), record + "\r\n" + PerfectLines);
    }
}

// Two faults in a row at the record leave its scores there, while the
// table's line is taken back out; a press with other answers then copies
// them into its own line, as the README says.
TEST_F(SaveSheetTest, ScoresLeftInTheRecordByTwoFaultsGoIntoTheNextLine) {
    {
        SysFault fault({Call::Fsync, native::DeviceError, "vketres.txt"},
                       {Call::Ftruncate, native::DeviceError, "vketres.txt", 0, true});
        EXPECT_TRUE(ThrowsIoError([&] { Press(); }, 1117));
    }
    EXPECT_EQ(dir.Read("ketres.txt"), OldTable);
    EXPECT_NO_THROW(Press(TypedGapSheet()));
    EXPECT_EQ(dir.Read("ketres.txt"), OldTable + "P017,23,60,60,60,20,20,20," + GapFields);
    EXPECT_EQ(dir.Read("vketres.txt"), OldRecord + PerfectLines + GapLines);
}

TEST_F(SaveSheetTest, AFailureInAnyStepLeavesWholeLinesAndARetrySavesOnce) {
    struct Row {
        const char* name;
        SysFault::Rule rule;
        int code;
        bool tableLineDone;       // the results line is complete after the failure
        bool scoresDone = false;  // and the record has its scores
    };
    const Row rows[] = {
        {"answer key read", {Call::Read, native::DeviceError, "corword.txt"}, 1117, false},
        {"answer key close", {Call::Close, native::DeviceError, "corword.txt"}, 1117, false},
        {"results table open refused", {Call::Open, native::AccessDenied, "ketres.txt"}, 5, false},
        {"participant record open refused",
         {Call::Open, native::AccessDenied, "vketres.txt"},
         5,
         false},
        {"participant record read", {Call::Pread, native::DeviceError, "vketres.txt"}, 1117, false},
        {"results table write", {Call::Write, native::DiskFull, "ketres.txt"}, 112, false},
        {"results table flush", {Call::Fsync, native::DeviceError, "ketres.txt"}, 1117, false},
        {"participant record write", {Call::Write, native::DiskFull, "vketres.txt"}, 112, false},
        {"participant record flush",
         {Call::Fsync, native::DeviceError, "vketres.txt"},
         1117,
         false},
#ifndef _WIN32
        // After every flush, before anything is kept. Windows asks nothing:
        // its share mode keeps every name in place.
        {"participant record's name checked",
         {Call::Stat, native::DeviceError, "vketres.txt"},
         1117,
         false},
#endif
        // Both are closed last, once everything is kept.
        {"participant record close",
         {Call::Close, native::DeviceError, "vketres.txt"},
         1117,
         true,
         true},
        {"results table close", {Call::Close, native::DeviceError, "ketres.txt"}, 1117, true, true},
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
        EXPECT_EQ(dir.Read("vketres.txt"), OldRecord + (row.scoresDone ? PerfectLines : ""));
        // Every file was closed, and the same sheet is not written twice.
        EXPECT_NO_THROW(Press());
        ExpectSavedOnce();
    }
}

TEST_F(SaveSheetTest, WithAnAnswerFileAFailureInAnyStepLeavesWholeLinesAndARetrySavesOnce) {
    struct Row {
        const char* name;
        SysFault::Rule rule;
        int code;
        // Which lines are complete after the failure.
        bool answersDone;
        bool tableDone;
        bool scoresDone;
    };
    const Row rows[] = {
        {"antwoord.txt open refused",
         {Call::Open, native::AccessDenied, "antwoord.txt"},
         5,
         false,
         false,
         false},
        {"antwoord.txt write",
         {Call::Write, native::DiskFull, "antwoord.txt"},
         112,
         false,
         false,
         false},
        {"antwoord.txt flush",
         {Call::Fsync, native::DeviceError, "antwoord.txt"},
         1117,
         false,
         false,
         false},
        {"results table open refused",
         {Call::Open, native::AccessDenied, "ketres.txt"},
         5,
         false,
         false,
         false},
        // Read-only, say: refused before any file is written.
        {"participant record open refused",
         {Call::Open, native::AccessDenied, "vketres.txt"},
         5,
         false,
         false,
         false},
        {"participant record read",
         {Call::Pread, native::DeviceError, "vketres.txt"},
         1117,
         false,
         false,
         false},
        {"results table write",
         {Call::Write, native::DiskFull, "ketres.txt"},
         112,
         false,
         false,
         false},
        {"results table flush",
         {Call::Fsync, native::DeviceError, "ketres.txt"},
         1117,
         false,
         false,
         false},
        {"participant record write",
         {Call::Write, native::DiskFull, "vketres.txt"},
         112,
         false,
         false,
         false},
        {"participant record flush",
         {Call::Fsync, native::DeviceError, "vketres.txt"},
         1117,
         false,
         false,
         false},
#ifndef _WIN32
        // After every flush, before anything is kept (the first stat of
        // antwoord.txt asks whether it is there). Windows asks nothing: its
        // share mode keeps every name in place.
        {"antwoord.txt's name checked",
         {Call::Stat, native::DeviceError, "antwoord.txt", 1},
         1117,
         false,
         false,
         false},
#endif
        // All three are closed last, once everything is kept.
        {"participant record close",
         {Call::Close, native::DeviceError, "vketres.txt"},
         1117,
         true,
         true,
         true},
        {"results table close",
         {Call::Close, native::DeviceError, "ketres.txt"},
         1117,
         true,
         true,
         true},
        {"antwoord.txt close",
         {Call::Close, native::DeviceError, "antwoord.txt"},
         1117,
         true,
         true,
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        AddAnswerFile();
        {
            SysFault fault(row.rule);
            EXPECT_TRUE(ThrowsIoError([&] { Press(); }, row.code));
            EXPECT_EQ(fault.Failures(), 1);
        }
        EXPECT_EQ(dir.Read("antwoord.txt"), OldAnswers + (row.answersDone ? PerfectAnswers : ""));
        EXPECT_EQ(dir.Read("ketres.txt"), OldTable + (row.tableDone ? PerfectLine : ""));
        EXPECT_EQ(dir.Read("vketres.txt"), OldRecord + (row.scoresDone ? PerfectLines : ""));
        EXPECT_NO_THROW(Press());
        ExpectSavedOnce();
        EXPECT_EQ(dir.Read("antwoord.txt"), OldAnswers + PerfectAnswers);
    }
}

TEST_F(SaveSheetTest, AReadFailureMidCopyTakesBackWhatReachedTheResultsTable) {
    // So long that the first WholeWriteLimit bytes of it have been written
    // out to the results table by the time a read near its end fails.
    constexpr std::size_t Block = BufferedReader::BlockSize;
    const std::string longLine(WholeWriteLimit + 4 * Block, 'P');
    dir.Write("vketres.txt", longLine + "\r\n");
    {
        SysFault fault(
            {Call::Pread, native::DeviceError, "vketres.txt", WholeWriteLimit / Block + 2});
        EXPECT_TRUE(ThrowsIoError([&] { Press(); }, 1117));
        EXPECT_EQ(fault.Failures(), 1);
    }
    EXPECT_EQ(dir.Read("ketres.txt"), OldTable);
    EXPECT_EQ(dir.Read("vketres.txt"), longLine + "\r\n");
    EXPECT_NO_THROW(Press());
    EXPECT_EQ(dir.Read("ketres.txt"), OldTable + longLine + "," + PerfectFields);
    EXPECT_EQ(dir.Read("vketres.txt"), longLine + "\r\n" + PerfectLines);
}

TEST_F(SaveSheetTest, ChangedAnswersAfterAFailureGetALineOfTheirOwn) {
    {
        SysFault fault = FailAtTheRecordAndAtTheRollBack();
        EXPECT_TRUE(ThrowsIoError([&] { Press(); }, 112));
    }
    EXPECT_NO_THROW(Press(TypedGapSheet()));
    EXPECT_EQ(dir.Read("ketres.txt"),
              OldTable + "P017,23," + PerfectFields + "P017,23," + GapFields);
    EXPECT_EQ(dir.Read("vketres.txt"), OldRecord + GapLines);
}

TEST_F(SaveSheetTest, AChangedParticipantRecordAfterAFailureGetsALineOfItsOwn) {
    {
        SysFault fault = FailAtTheRecordAndAtTheRollBack();
        EXPECT_TRUE(ThrowsIoError([&] { Press(); }, 112));
    }
    dir.Write("vketres.txt", OldRecord + "M\r\n");
    EXPECT_NO_THROW(Press());
    EXPECT_EQ(dir.Read("ketres.txt"),
              OldTable + "P017,23," + PerfectFields + "P017,23,M," + PerfectFields);
}

TEST_F(SaveSheetTest, AFailedReadBackOfTheTableChangesNothing) {
    // The table is read back only where this run's own line may end it.
    const std::string table = OldTable + "P017,23," + PerfectFields;
    {
        SysFault fault = FailAtTheRecordAndAtTheRollBack();
        EXPECT_TRUE(ThrowsIoError([&] { Press(); }, 112));
    }
    ASSERT_EQ(dir.Read("ketres.txt"), table);
    {
        SysFault fault({Call::Pread, native::DeviceError, "ketres.txt"});
        EXPECT_TRUE(ThrowsIoError([&] { Press(); }, 1117));
        EXPECT_EQ(fault.Failures(), 1);
    }
    EXPECT_EQ(dir.Read("ketres.txt"), table);
    EXPECT_EQ(dir.Read("vketres.txt"), OldRecord);
    EXPECT_NO_THROW(Press());
    EXPECT_EQ(dir.Read("ketres.txt"), table);
    EXPECT_EQ(dir.Read("vketres.txt"), OldRecord + PerfectLines);
}

TEST_F(SaveSheetTest, ARepeatedFailureAtTheRecordStillWritesOneLine) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        SysFault fault({Call::Fsync, native::DeviceError, "vketres.txt"});
        EXPECT_TRUE(ThrowsIoError([&] { Press(); }, 1117));
    }
    EXPECT_NO_THROW(Press());
    ExpectSavedOnce();
}

TEST_F(SaveSheetTest, FilesAreOpenedFlushedAndClosedInTheirOrder) {
    FileCallLog log;
    EXPECT_NO_THROW(Press());
    // The key is read and closed before a result file is touched; the
    // record is opened once, to be read and appended to; every file is on
    // the disk before one is closed, the table only once the record has
    // its scores.
    const std::vector<std::string> expected = {
        "open corword.txt", "close corword.txt", "open ketres.txt",   "open vketres.txt",
        "flush ketres.txt", "flush vketres.txt", "close vketres.txt", "close ketres.txt",
    };
    EXPECT_EQ(log.Entries(), expected);
}

TEST_F(SaveSheetTest, WithAnAnswerFileItsLineIsWrittenFirstAndTheRecordLast) {
    AddAnswerFile();
    FileCallLog log;
    EXPECT_NO_THROW(Press());
    ExpectSavedOnce();
    const std::string answers = dir.Read("antwoord.txt");
    EXPECT_EQ(answers, OldAnswers + PerfectAnswers);
    // The record's lines, the key words as read, the boxes as typed, the scores.
    EXPECT_EQ(answers.substr(OldAnswers.size(), 24), "P017,23,W01,W02,W03,W04,");
    EXPECT_NE(answers.find(",W60,w01,w02,w03,,,,w04,w05,"), std::string::npos);
    EXPECT_TRUE(answers.ends_with(",,60,60,60,20,20,20\r\n"));
    const std::vector<std::string> expected = {
        "open corword.txt",  "close corword.txt",  "open antwoord.txt",  "open ketres.txt",
        "open vketres.txt",  "flush antwoord.txt", "flush ketres.txt",   "flush vketres.txt",
        "close vketres.txt", "close ketres.txt",   "close antwoord.txt",
    };
    EXPECT_EQ(log.Entries(), expected);
}

// A file the save appends to whose last line has no line end (Notepad ends
// a file so, a power cut can tear a line) gets one first, in the same write,
// so that the new text begins a line of its own: CR LF, or LF alone after a
// CR. The record's lines reach the results line as before. A Ctrl-Z is part
// of the last line in the table and antwoord.txt; for the record see
// SaveResultsTest.
TEST_F(SaveSheetTest, AFileWithoutALineEndAtItsEndGetsOneBeforeTheNewLine) {
    struct Row {
        const char* name;
        const char* file;
        std::string before;
        std::string lineEnd;  // what the save writes before its own line
    };
    const Row rows[] = {
        {"the table's last line", "ketres.txt", "P001,1,2", "\r\n"},
        {"the table ends with a CR", "ketres.txt", "P001,1,2,\r", "\n"},
        {"the table ends with a Ctrl-Z", "ketres.txt", OldTable + "\x1A", "\r\n"},
        {"the table ends with an LF alone", "ketres.txt", "P001,1,2,\n", ""},
        {"an empty table", "ketres.txt", "", ""},
        {"the record's last line", "vketres.txt", "P017\r\n23", "\r\n"},
        {"the record ends with a CR", "vketres.txt", "P017\r\n23\r", "\n"},
        {"antwoord.txt's last line", "antwoord.txt", "P001,kept", "\r\n"},
        {"antwoord.txt ends with a Ctrl-Z", "antwoord.txt", OldAnswers + "\x1A", "\r\n"},
        {"an empty antwoord.txt", "antwoord.txt", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        AddAnswerFile();
        dir.Write(row.file, row.before);
        FileCallLog log;
        EXPECT_NO_THROW(Press());
        const auto expected = [&](const char* file, const std::string& old,
                                  const std::string& added) {
            return file == std::string_view(row.file) ? row.before + row.lineEnd + added
                                                      : old + added;
        };
        EXPECT_EQ(dir.Read("ketres.txt"), expected("ketres.txt", OldTable, PerfectLine));
        EXPECT_EQ(dir.Read("vketres.txt"), expected("vketres.txt", OldRecord, PerfectLines));
        EXPECT_EQ(dir.Read("antwoord.txt"), expected("antwoord.txt", OldAnswers, PerfectAnswers));
        // The line end and the line are one write.
        EXPECT_EQ(std::count(log.EveryCall().begin(), log.EveryCall().end(),
                             "write " + std::string(row.file)),
                  1);
    }
}

// Another program that takes no lock (and that no share mode keeps out)
// appends a line to the table while a save fails there: the save takes back
// only its own line, never the other's, and the next press writes it once.
// Where the other line came after the save's, the save's cannot be taken
// back: the next press writes it again after the other, a visible duplicate.
TEST_F(SaveSheetTest, AnotherWritersLineInTheTableDuringAFailedSave) {
    const std::string foreign = "P099,FOREIGN\r\n";
    const auto appendForeign = [&] { AppendAsUnlockedWriter(dir.File("ketres.txt"), foreign); };
    struct Row {
        const char* name;
        SysFault::Rule meanwhile;
        std::string afterFailure;  // the table after the failed press
        std::string afterRetry;    // and after the next
    };
    const Row rows[] = {
        {"appended before the save's line",
         {Call::Open, 0, "vketres.txt", 0, false, appendForeign, SysFault::When::After},
         OldTable + foreign,
         OldTable + foreign + PerfectLine},
        {"appended after the save's line",
         {Call::Write, 0, "ketres.txt", 0, false, appendForeign, SysFault::When::After},
         OldTable + PerfectLine + foreign,
         OldTable + PerfectLine + foreign + PerfectLine},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        {
            SysFault fault(row.meanwhile, {Call::Write, native::DiskFull, "vketres.txt"});
            EXPECT_TRUE(ThrowsIoError([&] { Press(); }, 112));
            EXPECT_EQ(fault.Failures(), 2);
        }
        EXPECT_EQ(dir.Read("ketres.txt"), row.afterFailure);
        EXPECT_EQ(dir.Read("vketres.txt"), OldRecord);
        EXPECT_NO_THROW(Press());
        EXPECT_EQ(dir.Read("ketres.txt"), row.afterRetry);
        EXPECT_EQ(dir.Read("vketres.txt"), OldRecord + PerfectLines);
    }
}

// An antwoord.txt that is there but cannot be written to fails the save with
// the message the results table would give, before either result file is
// touched. The kinds of file only a POSIX system has are in its own table.
TEST_F(SaveSheetTest, AnUnusableAnswerFileFailsTheSaveBeforeTheResults) {
    struct Row {
        const char* name;
        std::function<void()> make;
        SysFault::Rule rule;  // what the system says besides
        int code;
    };
    const SysFault::Rule nothing{Call::Open, native::DeviceError, "no file of this name"};
    std::optional<AppendFile> holder;
    const Row rows[] = {
        {"a folder", [&] { std::filesystem::create_directory(dir.File("antwoord.txt")); }, nothing,
         5},
        {"read-only",
         [&] { AddAnswerFile(); },
         {Call::Open, native::AccessDenied, "antwoord.txt"},
         5},
        {"held by another program",
         [&] {
             AddAnswerFile();
             holder.emplace(dir.File("antwoord.txt"));
         },
         nothing, 32},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        row.make();
        {
            SysFault fault(row.rule);
            EXPECT_TRUE(ThrowsIoError([&] { Press(); }, row.code));
        }
        EXPECT_EQ(saves, 0);
        ExpectUntouched();
        if (holder) {
            holder->Commit();
            holder.reset();
        }
        std::filesystem::remove_all(dir.File("antwoord.txt"));
        AddAnswerFile();
        EXPECT_NO_THROW(Press());
        ExpectSavedOnce();
        EXPECT_EQ(dir.Read("antwoord.txt"), OldAnswers + PerfectAnswers);
    }
}

// The repeated-line rule holds for antwoord.txt as for the table: a press
// leaves out only the line this run wrote that still ends the file, or all of
// a save that every file holds already.
TEST_F(SaveSheetTest, WithAnAnswerFileEachPressEndsEveryFileWithItsOwnLines) {
    auto failAtTheRecord = [this](const Utf16BoxTexts& texts) {
        SysFault fault = FailAtTheRecordAndAtTheRollBack();
        EXPECT_TRUE(ThrowsIoError([&] { Press(texts); }, 112));
    };
    struct Row {
        const char* name;
        std::function<void()> before;
        std::string answers;  // what antwoord.txt holds after OldAnswers
        std::string table;    // and the table after OldTable
    };
    const Row rows[] = {
        {"a fresh file", [] {}, PerfectAnswers, PerfectLine},
        {"a retest: the file ends with the previous participant's equal line",
         [&] { dir.Write("antwoord.txt", OldAnswers + PerfectAnswers); },
         PerfectAnswers + PerfectAnswers, PerfectLine},
        {"a failure at the record after both lines were written, its roll-back failing too",
         [&] { failAtTheRecord(TypedPerfectSheet()); }, PerfectAnswers, PerfectLine},
        {"antwoord.txt put back to its old bytes after that failure",
         [&] {
             failAtTheRecord(TypedPerfectSheet());
             dir.Write("antwoord.txt", OldAnswers);
         },
         PerfectAnswers, PerfectLine},
        {"answers A fail, B fail, A succeeds",
         [&] {
             failAtTheRecord(TypedPerfectSheet());
             failAtTheRecord(TypedGapSheet());
         },
         PerfectAnswers + GapAnswers + PerfectAnswers, PerfectLine + GapLine + PerfectLine},
        {"answers A fail at the record, B fail at antwoord.txt, A succeeds",
         [&] {
             failAtTheRecord(TypedPerfectSheet());
             SysFault fault({Call::Write, native::DiskFull, "antwoord.txt"});
             EXPECT_TRUE(ThrowsIoError([&] { Press(TypedGapSheet()); }, 112));
             EXPECT_EQ(dir.Read("antwoord.txt"), OldAnswers + PerfectAnswers);
         },
         PerfectAnswers, PerfectLine},
        // Each failure takes the typed words back out with the rest.
        {"answers A fail at the table, B fail at the table, A succeeds",
         [&] {
             for (const Utf16BoxTexts& texts : {TypedPerfectSheet(), TypedGapSheet()}) {
                 SysFault fault({Call::Write, native::DeviceError, "ketres.txt"});
                 EXPECT_TRUE(ThrowsIoError([&] { Press(texts); }, 1117));
                 EXPECT_EQ(dir.Read("antwoord.txt"), OldAnswers);
             }
         },
         PerfectAnswers, PerfectLine},
        {"a failed flush of the table, after antwoord.txt had its line",
         [&] {
             SysFault fault({Call::Fsync, native::DeviceError, "ketres.txt"});
             EXPECT_TRUE(ThrowsIoError([&] { Press(); }, 1117));
         },
         PerfectAnswers, PerfectLine},
        {"every file holds this save, as a run that stopped after it leaves them",
         [&] {
             dir.Write("antwoord.txt", OldAnswers + PerfectAnswers);
             dir.Write("ketres.txt", OldTable + PerfectLine);
             dir.Write("vketres.txt", OldRecord + PerfectLines);
         },
         PerfectAnswers, PerfectLine},
        // The results of a save made before the lab put antwoord.txt in
        // place, or typed otherwise before a new start, are complete: only the
        // words get their line, and the record never a second set of scores.
        {"the table and the record hold this save, antwoord.txt does not",
         [&] {
             dir.Write("ketres.txt", OldTable + PerfectLine);
             dir.Write("vketres.txt", OldRecord + PerfectLines);
         },
         PerfectAnswers, PerfectLine},
        {"every file holds this save, antwoord.txt's line typed in capitals",
         [&] {
             dir.Write("antwoord.txt",
                       OldAnswers + AnswerLine(PerfectSheet(), ScoreSet{60, 60, 60, 20, 20, 20}));
             dir.Write("ketres.txt", OldTable + PerfectLine);
             dir.Write("vketres.txt", OldRecord + PerfectLines);
         },
         AnswerLine(PerfectSheet(), ScoreSet{60, 60, 60, 20, 20, 20}) + PerfectAnswers,
         PerfectLine},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        AddAnswerFile();
        row.before();
        EXPECT_NO_THROW(Press());
        EXPECT_EQ(dir.Read("antwoord.txt"), OldAnswers + row.answers);
        EXPECT_EQ(dir.Read("ketres.txt"), OldTable + row.table);
        EXPECT_EQ(dir.Read("vketres.txt"), OldRecord + PerfectLines);
    }
}

}  // namespace
}  // namespace woordreeks
