// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/File.h"

#include "platform/IoError.h"
#include "support/IoErrorMatchers.h"
#include "support/ReadAll.h"
#include "support/SysFault.h"
#include "support/TempDir.h"
#include "support/posix/SpecialFiles.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace woordreeks {
namespace {

using testing::ReadAll;
using testing::SysFault;
using testing::TempDir;
using testing::ThrowsIoError;
using Call = SysFault::Call;

TEST(PosixFileTest, OpenFailuresFromRealConditions) {
    TempDir dir;
    std::filesystem::create_symlink(dir.File("loop"), dir.File("loop"));
    testing::MakeFifo(dir.File("fifo"));
    testing::MakeSocket(dir.File("socket"));
    for (const char* device : {"null", "zero", "full"}) {
        std::filesystem::create_symlink(std::string("/dev/") + device, dir.File(device));
    }
    struct Row {
        const char* name;
        std::string path;
        int code;
    };
    const Row rows[] = {
        {"a name that is too long", dir.File(std::string(300, 'n')), 3},
        {"a symlink loop", dir.File("loop"), 3},
        // Nothing but a regular file is opened, and none of these may block.
        {"a FIFO", dir.File("fifo"), 5},
        {"a socket", dir.File("socket"), 5},
        {"a link to /dev/null", dir.File("null"), 5},
        {"a link to /dev/zero", dir.File("zero"), 5},
        {"a link to /dev/full", dir.File("full"), 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(ThrowsIoError([&] { ReadFile file(row.path); }, row.code));
        EXPECT_TRUE(ThrowsIoError([&] { AppendFile file(row.path); }, row.code));
    }
}

TEST(PosixFileTest, OpenFailuresThroughTheSeam) {
    TempDir dir;
    dir.Write("f.txt", "x");
    struct Row {
        const char* name;
        Call call;
        int errnum;
        int code;
    };
    const Row rows[] = {
        {"read-only file system", Call::Open, EROFS, 5},
        {"too many in the system", Call::Open, ENFILE, 4},
        {"lock refused by a record lock", Call::Lock, EACCES, 32},
        {"lock held elsewhere", Call::Lock, EAGAIN, 32},
        {"lock fails otherwise", Call::Lock, ENOMEM, ENOMEM},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        {
            SysFault fault({row.call, row.errnum});
            EXPECT_TRUE(ThrowsIoError([&] { ReadFile file(dir.File("f.txt")); }, row.code));
        }
        {
            SysFault fault({row.call, row.errnum});
            EXPECT_TRUE(ThrowsIoError([&] { AppendFile file(dir.File("f.txt")); }, row.code));
        }
        // Nothing stays locked by a failed open.
        AppendFile after(dir.File("f.txt"));
        after.Commit();
    }
}

TEST(PosixFileTest, InterruptedCallsAreRepeatedNotReported) {
    TempDir dir;
    dir.Write("f.txt", "abc");
    // An interrupted close has freed its descriptor and done its work.
    for (Call call : {Call::Open, Call::Read, Call::Lock, Call::Close}) {
        SysFault fault({call, EINTR});
        ReadFile file(dir.File("f.txt"));
        EXPECT_EQ(ReadAll(file), "abc");
        file.Close();
        EXPECT_EQ(fault.Failures(), 1);
    }
    for (Call call : {Call::Write, Call::Fsync, Call::Close}) {
        SysFault fault({call, EINTR});
        AppendFile file(dir.File("f.txt"));
        file.Write("d");
        file.Commit();
        EXPECT_EQ(fault.Failures(), 1);
    }
    EXPECT_EQ(dir.Read("f.txt"), "abcddd");
}

// Another program, one that takes no lock, appends a line to the file.
void AppendForeignLine(const std::string& path) {
    int other = ::open(path.c_str(), O_WRONLY | O_APPEND);
    (void)!::write(other, "FOREIGN\r\n", 9);
    ::close(other);
}

TEST(PosixFileTest, TheRollBackNeverTakesBytesThatAreNotOurs) {
    TempDir dir;
    const std::string path = dir.File("f.txt");
    dir.Write("f.txt", "OLD\r\n");
    {
        // The foreign line comes in the middle of this open's writes, just
        // before the second one fails.
        SysFault fault({Call::Write, ENOSPC, "", 1, false, [&] { AppendForeignLine(path); }});
        EXPECT_TRUE(ThrowsIoError(
            [&] {
                AppendFile file(path);
                file.Write(std::string(WholeWriteLimit, 'x'));  // out at once: the buffer's size
                file.Write(std::string(WholeWriteLimit, 'y'));
            },
            112));
        EXPECT_EQ(fault.Failures(), 1);
    }
    std::string after = dir.Read("f.txt");
    EXPECT_EQ(after.substr(after.size() - 9), "FOREIGN\r\n");
}

TEST(PosixFileTest, TheRollBackKeepsWhatOthersAppendedBeforeTheLock) {
    TempDir dir;
    const std::string path = dir.File("f.txt");
    dir.Write("f.txt", "OLD\r\n");
    {
        // The other program appends while this one waits for the lock, and
        // releases it: its line is in the file by the time the lock is ours.
        SysFault fault({Call::Lock, EINTR, "", 0, false, [&] { AppendForeignLine(path); }},
                       {Call::Write, ENOSPC, "", 1});
        EXPECT_TRUE(ThrowsIoError(
            [&] {
                AppendFile file(path);
                file.Write(std::string(WholeWriteLimit, 'x'));  // out at once: the buffer's size
                file.Write(std::string(WholeWriteLimit, 'y'));
            },
            112));
        EXPECT_EQ(fault.Failures(), 2);
    }
    EXPECT_EQ(dir.Read("f.txt"), "OLD\r\nFOREIGN\r\n");
}

TEST(PosixFileTest, AFileSystemThatCannotLockIsUsedUnlocked) {
    TempDir dir;
    const std::string path = dir.File("f.txt");
    for (int errnum : {ENOLCK, EOPNOTSUPP, EINVAL}) {
        SCOPED_TRACE(errnum);
        dir.Write("f.txt", "abc");
        SysFault fault({Call::Lock, errnum, "", 0, true});
        ReadFile reader(path);
        EXPECT_EQ(ReadAll(reader), "abc");
        reader.Close();
        AppendFile writer(path);
        writer.Write("d");
        writer.Commit();
        EXPECT_EQ(dir.Read("f.txt"), "abcd");
        // The all-or-nothing rule holds without the lock too.
        {
            AppendFile uncommitted(path);
            uncommitted.Write("e");
            uncommitted.Write(std::string(100 * 1024, 'e'));
        }
        EXPECT_EQ(dir.Read("f.txt"), "abcd");
        EXPECT_GT(fault.Failures(), 0);
    }
}

// How many descriptors this process holds open right now.
int OpenDescriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

TEST(PosixFileTest, AFailureLeavesNoDescriptorBehind) {
    TempDir dir;
    dir.Write("f.txt", "x");
    std::filesystem::create_directory(dir.File("folder"));
    const std::string file = dir.File("f.txt");
    struct Row {
        const char* name;
        std::optional<SysFault::Rule> fault;
        std::function<void()> action;
        int code;
    };
    const Row rows[] = {
        {"reading open of a folder", std::nullopt, [&] { ReadFile f(dir.File("folder")); }, 5},
        {"reading open, stat fails", SysFault::Rule{Call::Fstat, EIO}, [&] { ReadFile f(file); },
         1117},
        {"reading open, lock held elsewhere", SysFault::Rule{Call::Lock, EAGAIN},
         [&] { ReadFile f(file); }, 32},
        {"appending open, stat fails", SysFault::Rule{Call::Fstat, EIO},
         [&] { AppendFile f(file); }, 1117},
        {"appending open, lock fails", SysFault::Rule{Call::Lock, ENOMEM},
         [&] { AppendFile f(file); }, ENOMEM},
        {"read fails", SysFault::Rule{Call::Read, EIO},
         [&] {
             ReadFile f(file);
             std::array<char, 4> buf{};
             f.ReadSome(buf);
         },
         1117},
        {"write fails", SysFault::Rule{Call::Write, ENOSPC},
         [&] {
             AppendFile f(file);
             f.Write("y");
             f.Commit();
         },
         112},
        {"flush fails", SysFault::Rule{Call::Fsync, EIO},
         [&] {
             AppendFile f(file);
             f.Write("y");
             f.Commit();
         },
         1117},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int before = OpenDescriptors();
        {
            std::optional<SysFault> fault;
            if (row.fault) {
                fault.emplace(*row.fault);
            }
            EXPECT_TRUE(ThrowsIoError(row.action, row.code));
        }
        EXPECT_EQ(OpenDescriptors(), before);
    }
}

TEST(PosixFileTest, InterruptedStatSeekAndTruncateAreRepeatedToo) {
    TempDir dir;
    dir.Write("f.txt", "abc");
    {
        SysFault fault({Call::Fstat, EINTR});
        ReadFile file(dir.File("f.txt"));
        file.Close();
        EXPECT_EQ(fault.Failures(), 1);
    }
    {
        SysFault fault({Call::Lseek, EINTR});
        ReadFile file(dir.File("f.txt"));
        EXPECT_EQ(ReadAll(file), "abc");
        file.Rewind();
        EXPECT_EQ(ReadAll(file), "abc");
        file.Close();
        EXPECT_EQ(fault.Failures(), 1);
    }
    {
        // The first write goes out whole; the second fails, and the truncate
        // that follows is interrupted once.
        SysFault fault({Call::Write, ENOSPC, "", 1}, {Call::Ftruncate, EINTR});
        EXPECT_TRUE(ThrowsIoError(
            [&] {
                AppendFile file(dir.File("f.txt"));
                file.Write(std::string(WholeWriteLimit, 'b'));
                file.Write("tail");
                file.Commit();
            },
            112));
        EXPECT_EQ(fault.Failures(), 2);
    }
    EXPECT_EQ(dir.Read("f.txt"), "abc");
}

// Another program's ordinary record lock on the file, held by a child process
// until the test lets it go.
class LockingChild {
  public:
    LockingChild(const std::string& path, short type) {
        int ready[2];
        int release[2];
        if (pipe(ready) != 0 || pipe(release) != 0) {
            throw std::runtime_error("pipe");
        }
        pid_ = fork();
        if (pid_ == 0) {
            // Only the parent may hold the write end, or the read below never ends.
            close(release[1]);
            close(ready[0]);
            int fd = ::open(path.c_str(), type == F_WRLCK ? O_RDWR : O_RDONLY);
            struct flock lock {};
            lock.l_type = type;
            lock.l_whence = SEEK_SET;
            char ok = (fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0) ? 'y' : 'n';
            (void)!::write(ready[1], &ok, 1);
            char ignored;
            (void)!::read(release[0], &ignored, 1);
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        releaseFd_ = release[1];
        char ok = 'n';
        locked_ = ::read(ready[0], &ok, 1) == 1 && ok == 'y';
        close(ready[0]);
    }
    ~LockingChild() {
        close(releaseFd_);
        waitpid(pid_, nullptr, 0);
    }
    bool locked() const { return locked_; }

  private:
    pid_t pid_;
    int releaseFd_;
    bool locked_;
};

TEST(PosixFileTest, AnotherProgramsRecordLockIsASharingViolation) {
    TempDir dir;
    const std::string path = dir.File("f.txt");
    dir.Write("f.txt", "x");
    {
        LockingChild child(path, F_WRLCK);
        ASSERT_TRUE(child.locked());
        EXPECT_TRUE(ThrowsIoError([&] { ReadFile reader(path); }, 32));
        EXPECT_TRUE(ThrowsIoError([&] { AppendFile writer(path); }, 32));
    }
    {
        LockingChild child(path, F_RDLCK);
        ASSERT_TRUE(child.locked());
        ReadFile reader(path);  // another reader is welcome
        reader.Close();
        EXPECT_TRUE(ThrowsIoError([&] { AppendFile writer(path); }, 32));
    }
    AppendFile writer(path);  // the child is gone and so is its lock
    writer.Commit();
}

}  // namespace
}  // namespace woordreeks
