// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/SaveSheet.h"

#include "results/SaveSheetFixture.h"
#include "support/IoErrorMatchers.h"
#include "support/SysFault.h"
#include "support/posix/SpecialFiles.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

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
        EXPECT_EQ(fault.Failures(), 4) << "one lock per open";
        ExpectSavedOnce();
    }
}

// Runs one press in a child process that dies, as in a crash or a power cut,
// the moment it opens the participant record file to append the scores:
// after the results line is complete, before the record has its scores.
void PressAndCrashBetweenTheFiles(const std::string& dir) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The first open of the record reads it; the second is the append.
        SysFault crash({Call::Open, EIO, "vketres.txt", 1, false, [] { ::_exit(9); }});
        SaveSheet(TypedPerfectSheet(), SheetFiles::In(dir));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9) << "no crash at the record";
}

// The state of the files before a press that only a crash makes; the rest
// are in the portable table of the same name.
TEST_F(PosixSaveSheetTest, ASuccessfulPressEndsBothFilesWithItsOwnLines) {
    const GuardRow rows[] = {
        {"a crash between the two files, then a new process",
         [&] {
             PressAndCrashBetweenTheFiles(dir.path());
             EXPECT_EQ(dir.Read("ketres.txt"), OldTable + PerfectLine);
             EXPECT_EQ(dir.Read("vketres.txt"), OldRecord);
         },
         PerfectLine},
    };
    ExpectEachPressEndsBothFiles(rows);
}

}  // namespace
}  // namespace woordreeks
