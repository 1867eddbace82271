// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/SaveSheet.h"

#include "platform/File.h"
#include "results/SaveSheetFixture.h"
#include "support/FileCallLog.h"
#include "support/IoErrorMatchers.h"
#include "support/SysFault.h"
#include "support/posix/SpecialFiles.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace woordreeks {
namespace {

using namespace testing;
using Call = SysFault::Call;

// The faults of the save that only the POSIX system-call seam can make (locks
// and a crash in a child process), and files that only a POSIX system has.
using PosixSaveSheetTest = SaveSheetTest;

TEST_F(PosixSaveSheetTest, AnythingButARegularFileIsRefusedAtOnceAndChangesNothing) {
    struct Kind {
        const char* name;
        std::function<void(const char* file)> make;
    };
    auto linkTo = [this](const char* target) {
        return [this, target](const char* file) {
            std::filesystem::create_symlink(target, dir.File(file));
        };
    };
    const Kind kinds[] = {
        {"a folder",
         [this](const char* file) { std::filesystem::create_directory(dir.File(file)); }},
        // Opening a FIFO for reading would wait for a writer for ever.
        {"a FIFO", [this](const char* file) { MakeFifo(dir.File(file)); }},
        // Read for ever as the key, or filled the disk as the participant record.
        {"a link to /dev/zero", linkTo("/dev/zero")},
        {"a link to /dev/null", linkTo("/dev/null")},
        {"a link to /dev/full", linkTo("/dev/full")},
        {"a socket", [this](const char* file) { MakeSocket(dir.File(file)); }},
    };
    const std::string key = KeyFileBytes();
    for (const char* name : {"corword.txt", "ketres.txt", "vketres.txt"}) {
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(std::string(kind.name) + " as " + name);
            SetUp();
            Remove(name);
            kind.make(name);
            EXPECT_TRUE(ThrowsIoError([&] { Press(); }, 5));
            EXPECT_EQ(saves, 0);
            for (const char* other : {"corword.txt", "ketres.txt", "vketres.txt"}) {
                if (std::string_view(other) == name) {
                    continue;
                }
                const std::string_view before = std::string_view(other) == "corword.txt" ? key
                                                : std::string_view(other) == "ketres.txt"
                                                    ? OldTable
                                                    : OldRecord;
                EXPECT_EQ(dir.Read(other), before) << other;
            }
            // Put right, the next press saves.
            std::filesystem::remove(dir.File(name));
            SetUp();
            EXPECT_NO_THROW(Press());
            ExpectSavedOnce();
        }
    }
}

TEST_F(PosixSaveSheetTest, AFileSystemThatCannotLockStillSaves) {
    // NFS without a lock daemon, some FUSE and network mounts.
    for (int errnum : {ENOLCK, EOPNOTSUPP, EINVAL}) {
        SCOPED_TRACE(errnum);
        SetUp();
        SysFault fault({Call::Lock, errnum, "", 0, true});
        EXPECT_NO_THROW(Press());
        EXPECT_EQ(fault.Failures(), 3) << "one lock per open";
        ExpectSavedOnce();
    }
}

// Runs one press in a child process that dies, as in a crash or a power failure,
// the moment it makes the call that the rule names (the rule's error is
// never seen: the process is gone by then).
void PressAndCrashAt(const std::string& dir, SysFault::Rule rule) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        rule.meanwhile = [] { ::_exit(9); };
        SysFault crash(rule);
        SaveRun run;
        SaveSheet(TypedPerfectSheet(), run, SheetFiles::In(dir));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9) << "no crash where the rule says";
}

// The states of the files before a press that only a crash makes; the rest
// are in the portable table of the same name. Each press here is in a new
// process, as after a restart.
TEST_F(PosixSaveSheetTest, ASuccessfulPressEndsBothFilesWithItsOwnLines) {
    const GuardRow rows[] = {
        // The table alone cannot tell this from a retest with the same
        // record and scores, which must get its line: so a second line, which
        // woordreeks-check points out, rather than a lost one.
        {"a crash between the two files, then a new process",
         [&] {
             PressAndCrashAt(dir.path(), {Call::Write, EIO, "vketres.txt"});
             EXPECT_EQ(dir.Read("ketres.txt"), OldTable + PerfectLine);
             EXPECT_EQ(dir.Read("vketres.txt"), OldRecord);
         },
         PerfectLine + PerfectLine},
        {"a crash while the record's scores go to the disk, then a new process",
         [&] {
             PressAndCrashAt(dir.path(), {Call::Fsync, EIO, "vketres.txt"});
             EXPECT_EQ(dir.Read("ketres.txt"), OldTable + PerfectLine);
             EXPECT_EQ(dir.Read("vketres.txt"), OldRecord + PerfectLines);
         },
         PerfectLine},
        {"a crash as the table is closed, then a new process",
         [&] {
             PressAndCrashAt(dir.path(), {Call::Close, EIO, "ketres.txt"});
             EXPECT_EQ(dir.Read("vketres.txt"), OldRecord + PerfectLines);
         },
         PerfectLine},
        {"a crash before the table's line is on the disk, then a new process",
         [&] {
             PressAndCrashAt(dir.path(), {Call::Fsync, EIO, "ketres.txt"});
             EXPECT_EQ(dir.Read("vketres.txt"), OldRecord);
         },
         PerfectLine + PerfectLine},
    };
    ExpectEachPressEndsBothFiles(rows);
}

// Another program that writes a copy of a result file and renames it over
// the original (an editor, a sync client), or moves or removes the file,
// while the save is under way: the save's line went into a file that is no
// longer there, so the press fails as for a missing file and changes nothing
// in the files at the names, and a press again writes into the new file.
TEST_F(PosixSaveSheetTest, AFileReplacedDuringTheSaveFailsItAsAMissingFileWould) {
    auto replaceWithCopy = [this](const char* name, std::string bytes) {
        return [this, name, bytes] {
            dir.Write("copy.tmp", bytes);
            std::filesystem::rename(dir.File("copy.tmp"), dir.File(name));
        };
    };
    struct Row {
        const char* name;
        SysFault::Rule when;  // interrupted once, the call then made again
        std::function<void()> meanwhile;
        std::function<void()> putRight;
    };
    const Row rows[] = {
        {"the table replaced as the record's scores go to the disk",
         {Call::Fsync, EINTR, "vketres.txt"},
         replaceWithCopy("ketres.txt", OldTable),
         [] {}},
        {"the table replaced as its own line goes to the disk",
         {Call::Fsync, EINTR, "ketres.txt"},
         replaceWithCopy("ketres.txt", OldTable),
         [] {}},
        {"the record replaced as its scores go to the disk",
         {Call::Fsync, EINTR, "vketres.txt"},
         replaceWithCopy("vketres.txt", OldRecord),
         [] {}},
        {"the table moved away",
         {Call::Fsync, EINTR, "vketres.txt"},
         [this] { std::filesystem::rename(dir.File("ketres.txt"), dir.File("ketres.bak")); },
         [this] { dir.Write("ketres.txt", OldTable); }},
        {"the table removed",
         {Call::Fsync, EINTR, "vketres.txt"},
         [this] { Remove("ketres.txt"); },
         [this] { dir.Write("ketres.txt", OldTable); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        {
            SysFault::Rule rule = row.when;
            rule.meanwhile = row.meanwhile;
            SysFault fault(rule);
            EXPECT_TRUE(ThrowsIoError([&] { Press(); }, 2));
            EXPECT_EQ(fault.Failures(), 1);
        }
        EXPECT_EQ(saves, 0);
        EXPECT_EQ(dir.Read("vketres.txt"), OldRecord);
        row.putRight();
        EXPECT_NO_THROW(Press());
        ExpectSavedOnce();
    }
}

// The next participant's record put in place of this one's (a sync client,
// a second PC, a script renaming P018's record over it) after the save
// opened it, at any call up to the last check of the names: the scores
// must not go into the new record, nor the old record's lines into the
// table. The press fails as for a missing file, nothing is kept, and the
// next press reads the new record whole.
TEST_F(PosixSaveSheetTest, ARecordReplacedAfterItsOpenFailsThePressAndNothingIsKept) {
    const std::string next = "P018\r\n24\r\n";
    AddAnswerFile();
    std::vector<std::string> calls;
    {
        FileCallLog log;
        Press();
        calls = log.EveryCall();
    }
    const auto open = std::find(calls.begin(), calls.end(), "open vketres.txt");
    const auto check = std::find(calls.rbegin(), calls.rend(), "stat vketres.txt");
    ASSERT_NE(open, calls.end());
    ASSERT_NE(check, calls.rend());
    const auto first = static_cast<int>(open - calls.begin());
    const auto last = static_cast<int>(calls.rend() - check) - 1;
    ASSERT_LT(first, last);
    for (int n = first; n < last; ++n) {
        SCOPED_TRACE("replaced after call " + std::to_string(n) + ", " +
                     calls[static_cast<std::size_t>(n)]);
        SetUp();
        AddAnswerFile();
        {
            SysFault replace({Call::Any, 0, "", n, false,
                              [&] {
                                  dir.Write("copy.tmp", next);
                                  std::filesystem::rename(dir.File("copy.tmp"),
                                                          dir.File("vketres.txt"));
                              },
                              SysFault::When::After});
            EXPECT_TRUE(ThrowsIoError([&] { Press(); }, 2));
            EXPECT_EQ(replace.Failures(), 1);
        }
        EXPECT_EQ(dir.Read("antwoord.txt"), OldAnswers);
        EXPECT_EQ(dir.Read("ketres.txt"), OldTable);
        EXPECT_EQ(dir.Read("vketres.txt"), next);
        EXPECT_NO_THROW(Press());
        EXPECT_EQ(dir.Read("ketres.txt"), OldTable + "P018,24," + PerfectFields);
        EXPECT_EQ(dir.Read("vketres.txt"), next + PerfectLines);
        EXPECT_EQ(dir.Read("antwoord.txt"),
                  OldAnswers + AnswerLine(LowerCase(PerfectSheet()),
                                          ScoreSet{60, 60, 60, 20, 20, 20}, {"P018", "24"}));
    }
}

TEST_F(PosixSaveSheetTest, TheTableStaysLockedUntilTheRecordHasItsScores) {
    int refused = 0;
    SysFault fault({Call::Fsync, EINTR, "vketres.txt", 0, false, [&] {
                        // Another instance of the program, saving in this folder.
                        refused +=
                            ThrowsIoError([&] { AppendFile other(dir.File("ketres.txt")); }, 32);
                    }});
    EXPECT_NO_THROW(Press());
    EXPECT_EQ(fault.Failures(), 1);
    EXPECT_EQ(refused, 1);
    ExpectSavedOnce();
}

TEST_F(PosixSaveSheetTest, AnAnswerFileThatIsNoRegularFileFailsTheSaveBeforeTheResults) {
    struct Kind {
        const char* name;
        std::function<void(const std::string& path)> make;
        int code;
    };
    const Kind kinds[] = {
        {"a FIFO", [](const std::string& path) { MakeFifo(path); }, 5},
        {"a socket", [](const std::string& path) { MakeSocket(path); }, 5},
        {"a link to /dev/null",
         [](const std::string& path) { std::filesystem::create_symlink("/dev/null", path); }, 5},
        // There, but leading nowhere: as a missing results table would say.
        {"a link to nothing",
         [](const std::string& path) { std::filesystem::create_symlink("gone.txt", path); }, 2},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        SetUp();
        kind.make(dir.File("antwoord.txt"));
        EXPECT_TRUE(ThrowsIoError([&] { Press(); }, kind.code));
        EXPECT_EQ(saves, 0);
        ExpectUntouched();
    }
}

TEST_F(PosixSaveSheetTest, WithAnAnswerFileACrashLeavesWhatANewProcessCompletes) {
    struct Row {
        const char* name;
        SysFault::Rule crash;
        std::string answers;  // antwoord.txt after OldAnswers, after the new press
        std::string table;    // the table after OldTable
    };
    const Row rows[] = {
        {"a crash between antwoord.txt and the table",
         {Call::Write, EIO, "ketres.txt"},
         PerfectAnswers + PerfectAnswers,
         PerfectLine},
        {"a crash between the table and the record",
         {Call::Write, EIO, "vketres.txt"},
         PerfectAnswers + PerfectAnswers,
         PerfectLine + PerfectLine},
        {"a crash once every file had the save",
         {Call::Close, EIO, "ketres.txt"},
         PerfectAnswers,
         PerfectLine},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        AddAnswerFile();
        PressAndCrashAt(dir.path(), row.crash);
        EXPECT_NO_THROW(Press());
        EXPECT_EQ(dir.Read("antwoord.txt"), OldAnswers + row.answers);
        EXPECT_EQ(dir.Read("ketres.txt"), OldTable + row.table);
        EXPECT_EQ(dir.Read("vketres.txt"), OldRecord + PerfectLines);
    }
}

TEST_F(PosixSaveSheetTest, AnAnswerFileReplacedDuringTheSaveFailsItAsAMissingFileWould) {
    AddAnswerFile();
    {
        SysFault fault({Call::Fsync, EINTR, "vketres.txt", 0, false, [this] {
                            dir.Write("copy.tmp", OldAnswers);
                            std::filesystem::rename(dir.File("copy.tmp"), dir.File("antwoord.txt"));
                        }});
        EXPECT_TRUE(ThrowsIoError([&] { Press(); }, 2));
    }
    EXPECT_EQ(dir.Read("antwoord.txt"), OldAnswers);
    EXPECT_EQ(dir.Read("vketres.txt"), OldRecord);
    EXPECT_NO_THROW(Press());
    ExpectSavedOnce();
    EXPECT_EQ(dir.Read("antwoord.txt"), OldAnswers + PerfectAnswers);
}

}  // namespace
}  // namespace woordreeks
