#include "results/SaveSheet.h"

#include "platform/ByteSource.h"
#include "platform/File.h"
#include "platform/posix/Sys.h"
#include "results/SaveSheetFixture.h"
#include "support/IoErrorMatchers.h"
#include "support/posix/SpecialFiles.h"
#include "support/posix/SysFault.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace woordreeks {
namespace {

using namespace testing;
using Call = SysFault::Call;

// The faults of the save that only the system-call seam can make, and files
// that only a POSIX system has.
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
    const std::string key = KeyFile();
    for (const char* name : {"corword.txt", "ketres.txt", "vketres.txt"}) {
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(std::string(kind.name) + " as " + name);
            SetUp();
            Remove(name);
            kind.make(name);
            EXPECT_TRUE(ThrowsIoError([&] { Press(); }, 5));
            EXPECT_EQ(closes, 0);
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
            EXPECT_TRUE(Press());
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
        EXPECT_TRUE(Press());
        EXPECT_EQ(fault.Failures(), 4) << "one lock per open";
        ExpectSavedOnce();
    }
}

TEST_F(PosixSaveSheetTest, AFailureInAnyStepLeavesWholeLinesAndARetrySavesOnce) {
    struct Row {
        const char* name;
        SysFault::Rule rule;
        int code;
        bool tableLineDone;  // the results line is complete after the failure
    };
    const Row rows[] = {
        {"answer key read", {Call::Read, EIO, "corword.txt"}, 1117, false},
        {"answer key close", {Call::Close, EIO, "corword.txt"}, 1117, false},
        {"results table open refused", {Call::Open, EACCES, "/ketres.txt"}, 5, false},
        {"participant record open refused", {Call::Open, EACCES, "vketres.txt"}, 5, false},
        {"participant record read", {Call::Read, EIO, "vketres.txt"}, 1117, false},
        {"results table write", {Call::Write, ENOSPC, "/ketres.txt"}, 112, false},
        {"results table flush", {Call::Fsync, EIO, "/ketres.txt"}, 1117, false},
        {"results table close", {Call::Close, EIO, "/ketres.txt"}, 1117, false},
        {"participant record close after reading", {Call::Close, EIO, "vketres.txt"}, 1117, true},
        {"participant record read-only for appending",
         {Call::Open, EACCES, "vketres.txt", 1},
         5,
         true},
        {"participant record write", {Call::Write, ENOSPC, "vketres.txt"}, 112, true},
        {"participant record flush", {Call::Fsync, EIO, "vketres.txt"}, 1117, true},
        {"participant record close after appending",
         {Call::Close, EIO, "vketres.txt", 1},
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

// Records the opens, flushes and closes of the file layer, by file name,
// while it lives.
class FileOperationLog {
  public:
    FileOperationLog() : calls_(Logging()) {
        entries.clear();
        nameOf.clear();
    }
    FileOperationLog(const FileOperationLog&) = delete;
    FileOperationLog& operator=(const FileOperationLog&) = delete;

    const std::vector<std::string>& Entries() const { return entries; }

  private:
    static sys::Calls Logging() {
        sys::Calls calls = sys::RealCalls();
        calls.open = &Open;
        calls.fsync = &Fsync;
        calls.close = &Close;
        return calls;
    }
    static int Open(const char* path, int flags) {
        int fd = sys::RealCalls().open(path, flags);
        nameOf[fd] = std::filesystem::path(path).filename().string();
        entries.push_back("open " + nameOf[fd]);
        return fd;
    }
    static int Fsync(int fd) {
        entries.push_back("flush " + nameOf[fd]);
        return sys::RealCalls().fsync(fd);
    }
    static int Close(int fd) {
        entries.push_back("close " + nameOf[fd]);
        return sys::RealCalls().close(fd);
    }
    static inline std::vector<std::string> entries;
    static inline std::map<int, std::string> nameOf;
    sys::ScopedCalls calls_;
};

TEST_F(PosixSaveSheetTest, FilesAreOpenedFlushedAndClosedInTheirOrder) {
    FileOperationLog log;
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

TEST_F(PosixSaveSheetTest, AReadFailureMidCopyTakesBackWhatReachedTheResultsTable) {
    // So long that much of it has been written out to the results table by
    // the time the sixth read fails.
    const std::string longLine(8 * BufferedReader::BlockSize, 'P');
    dir.Write("vketres.txt", longLine + "\r\n");
    {
        SysFault fault({Call::Read, EIO, "vketres.txt", 5});
        EXPECT_TRUE(ThrowsIoError([&] { Press(); }, 1117));
        EXPECT_EQ(fault.Failures(), 1);
    }
    EXPECT_EQ(dir.Read("ketres.txt"), OldTable);
    EXPECT_EQ(dir.Read("vketres.txt"), longLine + "\r\n");
    EXPECT_TRUE(Press());
    EXPECT_EQ(dir.Read("ketres.txt"), OldTable + longLine + "," + PerfectFields);
    EXPECT_EQ(dir.Read("vketres.txt"), longLine + "\r\n" + PerfectLines);
}

TEST_F(PosixSaveSheetTest, ChangedAnswersAfterAFailureGetALineOfTheirOwn) {
    {
        SysFault fault({Call::Open, EACCES, "vketres.txt", 1});
        EXPECT_TRUE(ThrowsIoError([&] { Press(); }, 5));
    }
    EXPECT_TRUE(Press(GapSheet()));
    EXPECT_EQ(dir.Read("ketres.txt"),
              OldTable + "P017,23," + PerfectFields + "P017,23," + GapFields);
    EXPECT_EQ(dir.Read("vketres.txt"), OldRecord + GapLines);
}

TEST_F(PosixSaveSheetTest, AChangedParticipantRecordAfterAFailureGetsALineOfItsOwn) {
    {
        SysFault fault({Call::Write, ENOSPC, "vketres.txt"});
        EXPECT_TRUE(ThrowsIoError([&] { Press(); }, 112));
    }
    dir.Write("vketres.txt", OldRecord + "M\r\n");
    EXPECT_TRUE(Press());
    EXPECT_EQ(dir.Read("ketres.txt"),
              OldTable + "P017,23," + PerfectFields + "P017,23,M," + PerfectFields);
}

// Runs one press in a child process that dies, as in a crash or a power cut,
// the moment it opens the participant record file to append the scores:
// after the results line is complete, before the record has its scores.
void PressAndCrashBetweenTheFiles(const std::string& dir) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        static int recordOpens = 0;
        sys::Calls crashing = sys::RealCalls();
        crashing.open = [](const char* path, int flags) {
            if (std::string_view(path).ends_with("vketres.txt") && ++recordOpens == 2) {
                ::_exit(9);
            }
            return sys::RealCalls().open(path, flags);
        };
        sys::ScopedCalls calls(crashing);
        SaveSheet(
            PerfectSheet(), [] {}, SheetFiles::In(dir));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9) << "no crash at the record";
}

// The states of the files before a press that only faults and crashes make;
// the rest are in the portable table of the same name.
TEST_F(PosixSaveSheetTest, ASuccessfulPressEndsBothFilesWithItsOwnLines) {
    auto failAtTheRecord = [this](const TypedTexts& texts) {
        SysFault fault({Call::Open, EACCES, "vketres.txt", 1});
        EXPECT_TRUE(ThrowsIoError([&] { Press(texts); }, 5));
    };
    const GuardRow rows[] = {
        {"a crash between the two files, then a new process",
         [&] {
             PressAndCrashBetweenTheFiles(dir.path());
             EXPECT_EQ(dir.Read("ketres.txt"), OldTable + PerfectLine);
             EXPECT_EQ(dir.Read("vketres.txt"), OldRecord);
         },
         PerfectLine},
        {"a failure at the record after the line was complete",
         [&] { failAtTheRecord(PerfectSheet()); }, PerfectLine},
        {"the table put back to its old bytes after that failure",
         [&] {
             failAtTheRecord(PerfectSheet());
             dir.Write("ketres.txt", OldTable);
         },
         PerfectLine},
        {"answers A fail, B fail, A succeeds",
         [&] {
             failAtTheRecord(PerfectSheet());
             failAtTheRecord(GapSheet());
         },
         PerfectLine + GapLine + PerfectLine},
        {"a failed close whose cut-back failed too",
         [&] {
             SysFault fault({Call::Close, EIO, "/ketres.txt"}, {Call::Ftruncate, EIO, "", 0, true});
             EXPECT_TRUE(ThrowsIoError([&] { Press(); }, 1117));
             EXPECT_EQ(dir.Read("ketres.txt"), OldTable + PerfectLine) << "the cut-back was made";
         },
         PerfectLine},
    };
    ExpectEachPressEndsBothFiles(rows);
}

TEST_F(PosixSaveSheetTest, AFailedReadBackOfTheTableChangesNothing) {
    const std::string table = OldTable + "P017,23," + PerfectFields;
    dir.Write("ketres.txt", table);
    {
        SysFault fault({Call::Pread, EIO, "/ketres.txt"});
        EXPECT_TRUE(ThrowsIoError([&] { Press(); }, 1117));
        EXPECT_EQ(fault.Failures(), 1);
    }
    EXPECT_EQ(dir.Read("ketres.txt"), table);
    EXPECT_EQ(dir.Read("vketres.txt"), OldRecord);
    EXPECT_TRUE(Press());
    EXPECT_EQ(dir.Read("ketres.txt"), table);
    EXPECT_EQ(dir.Read("vketres.txt"), OldRecord + PerfectLines);
}

TEST_F(PosixSaveSheetTest, ARepeatedFailureAtTheRecordStillWritesOneLine) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        SysFault fault({Call::Fsync, EIO, "vketres.txt"});
        EXPECT_TRUE(ThrowsIoError([&] { Press(); }, 1117));
    }
    EXPECT_TRUE(Press());
    ExpectSavedOnce();
}

}  // namespace
}  // namespace woordreeks
