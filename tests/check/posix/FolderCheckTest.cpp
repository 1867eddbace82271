// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/FolderCheck.h"

#include "check/FolderFixture.h"
#include "check/ReportText.h"
#include "platform/File.h"
#include "platform/IoError.h"
#include "support/IoErrorMatchers.h"
#include "support/TempDir.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace woordreeks::testing {
namespace {

namespace fs = std::filesystem;

// A file whose every read fails with EIO: the memory of this process from
// address 0, which is never mapped.
TEST(PosixFolderCheckTest, KeyThatFailsToRead) {
    TempDir dir;
    WriteCleanFolder(dir);
    fs::remove(dir.File("corword.txt"));
    fs::create_symlink("/proc/self/mem", dir.File("corword.txt"));
    FolderReport report = CheckFolder(dir.path());
    EXPECT_EQ(Places(report), (std::vector<Where>{{"corword.txt", NoLine, E, K::ReadFailed}}))
        << Describe(report);
    EXPECT_EQ(report.verdict, Verdict::NotReady);
}

// A link that points at itself: the name leads nowhere, and the save's open
// would stop with the code of a bad path.
TEST(PosixFolderCheckTest, ALinkInACircle) {
    for (const char* name : {"corword.txt", "vketres.txt", "ketres.txt", "antwoord.txt"}) {
        SCOPED_TRACE(name);
        TempDir dir;
        WriteCleanFolder(dir);
        fs::remove(dir.File(name));
        fs::create_symlink(name, dir.File(name));
        FolderReport report = CheckFolder(dir.path());
        EXPECT_EQ(Places(report), (std::vector<Where>{{name, NoLine, E, K::NameLeadsNowhere}}))
            << Describe(report);
        ASSERT_EQ(report.findings.size(), 1u);
        EXPECT_NE(report.findings[0].what.find("\"Invalid filename.\""), std::string::npos)
            << report.findings[0].what;
    }
}

// Each of the names taken by something the program cannot read as a file. A
// check that read or waited on one would never return.
TEST(PosixFolderCheckTest, SomethingOtherThanAFileIsAFindingAndNoWait) {
    enum class Kind { Fifo, LinkToDevice, Socket };
    for (const char* name : {"corword.txt", "vketres.txt", "ketres.txt", "antwoord.txt"}) {
        for (Kind kind : {Kind::Fifo, Kind::LinkToDevice, Kind::Socket}) {
            SCOPED_TRACE(std::string(name) + " as kind " + std::to_string(static_cast<int>(kind)));
            TempDir dir;
            WriteCleanFolder(dir);
            const std::string path = dir.File(name);
            fs::remove(path);
            int socketFd = -1;
            switch (kind) {
                case Kind::Fifo:
                    ASSERT_EQ(mkfifo(path.c_str(), 0666), 0);
                    break;
                case Kind::LinkToDevice:
                    fs::create_symlink("/dev/zero", path);
                    break;
                case Kind::Socket: {
                    socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
                    ASSERT_GE(socketFd, 0);
                    sockaddr_un address{};
                    address.sun_family = AF_UNIX;
                    ASSERT_LT(path.size(), sizeof(address.sun_path));
                    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
                    ASSERT_EQ(
                        bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
                    break;
                }
            }
            FolderReport report = CheckFolder(dir.path());
            EXPECT_EQ(Places(report), (std::vector<Where>{{name, NoLine, E, K::NotARegularFile}}))
                << Describe(report);
            if (socketFd >= 0) {
                close(socketFd);
            }
        }
    }
}

// A link whose target does not exist: the name is there, so it is no missing
// file to put in place, and an antwoord.txt of that kind is no file that is
// simply not there. The save's open fails as for a missing file.
TEST(PosixFolderCheckTest, ALinkToNothing) {
    for (const char* name : {"corword.txt", "vketres.txt", "ketres.txt", "antwoord.txt"}) {
        SCOPED_TRACE(name);
        TempDir dir;
        WriteCleanFolder(dir);
        fs::remove(dir.File(name));
        fs::create_symlink("gone.txt", dir.File(name));
        FolderReport report = CheckFolder(dir.path());
        EXPECT_EQ(Places(report), (std::vector<Where>{{name, NoLine, E, K::LinkToNothing}}))
            << Describe(report);
        if (std::string(name) == "antwoord.txt") {
            EXPECT_TRUE(report.notes.empty()) << Describe(report);
        }
        EXPECT_TRUE(ThrowsIoError([&] { AppendFile file(dir.File(name)); }, io_code::FileNotFound));
    }
}

// A lock taken the way the program takes it, through an open of its own.
class HeldLock {
  public:
    HeldLock(const std::string& path, short type) {
        fd_ = open(path.c_str(), type == F_WRLCK ? O_RDWR : O_RDONLY);
        struct flock lock {};
        lock.l_type = type;
        lock.l_whence = SEEK_SET;
        if (fd_ < 0 || fcntl(fd_, F_OFD_SETLK, &lock) != 0) {
            ADD_FAILURE() << "could not take the lock on " << path;
        }
    }
    ~HeldLock() { close(fd_); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

  private:
    int fd_ = -1;
};

TEST(PosixFolderCheckTest, LockHeldByAnotherOpen) {
    struct Row {
        const char* file;
        short type;
        bool saveFails;  // the save's lock would be refused
    };
    const Row rows[] = {
        {"ketres.txt", F_WRLCK, true},
        {"ketres.txt", F_RDLCK, true},  // a reader keeps out the program's append
        {"vketres.txt", F_WRLCK, true},
        {"vketres.txt", F_RDLCK, true},
        {"corword.txt", F_WRLCK, true},
        {"corword.txt", F_RDLCK, false},  // readers share
        {"antwoord.txt", F_WRLCK, true},
        {"antwoord.txt", F_RDLCK, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.file) + (row.type == F_WRLCK ? " exclusive" : " shared"));
        TempDir dir;
        WriteCleanFolder(dir);
        dir.Write("antwoord.txt", "");
        HeldLock lock(dir.File(row.file), row.type);
        FolderReport report = CheckFolder(dir.path());
        std::vector<Where> expected;
        if (row.saveFails) {
            expected.emplace_back(row.file, NoLine, E, K::FileLocked);
        }
        EXPECT_EQ(Places(report), expected) << Describe(report);
        // The save's open shows what the check foretold.
        bool refused = false;
        try {
            if (std::string(row.file) == "corword.txt") {
                ReadFile file(dir.File(row.file));
            } else {
                AppendFile file(dir.File(row.file));
            }
        } catch (const std::exception&) {
            refused = true;
        }
        EXPECT_EQ(refused, row.saveFails);
    }
}

// A classic record lock (F_SETLK) on the whole of path, held by a child
// process while the object lives: such a lock belongs to a process, and the
// first close of any descriptor of the file in that process drops it, so it
// cannot be held in the test's own.
class RecordLockInChild {
  public:
    explicit RecordLockInChild(const std::string& path) {
        int ready[2];
        if (pipe(ready) != 0 || pipe(release_) != 0) {
            ADD_FAILURE() << "no pipe";
            return;
        }
        child_ = fork();
        if (child_ == 0) {
            close(ready[0]);
            close(release_[1]);
            const int fd = open(path.c_str(), O_RDWR);
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            const char held = fd >= 0 && fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
            (void)!write(ready[1], &held, 1);
            char none;
            (void)!read(release_[0], &none, 1);  // until the parent closes its end
            _exit(0);
        }
        close(ready[1]);
        close(release_[0]);
        char held = 'n';
        if (read(ready[0], &held, 1) != 1 || held != 'y') {
            ADD_FAILURE() << "the child could not lock " << path;
        }
        close(ready[0]);
    }
    ~RecordLockInChild() {
        close(release_[1]);
        if (child_ > 0) {
            waitpid(child_, nullptr, 0);
        }
    }
    RecordLockInChild(const RecordLockInChild&) = delete;
    RecordLockInChild& operator=(const RecordLockInChild&) = delete;

  private:
    pid_t child_ = -1;
    int release_[2] = {-1, -1};
};

// The two holds of LibreOffice on Linux: its lock file beside the document
// while it shows it, and, once it has saved the document, a classic record
// lock on the file it saved. Either refuses the save; the lock file is the
// finding that tells what to do.
TEST(PosixFolderCheckTest, HeldTheWayLibreOfficeHoldsIt) {
    struct Row {
        const char* name;
        bool lockFile;
        bool recordLock;
        FindingKind kind;
    };
    const Row rows[] = {
        {"its lock file alone", true, false, K::HeldBySpreadsheet},
        {"its record lock alone", false, true, K::FileLocked},
        {"both", true, true, K::HeldBySpreadsheet},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        WriteCleanFolder(dir);
        if (row.lockFile) {
            dir.Write(".~lock.ketres.txt#", ",,pc7,16.12.2024 10:02,x;");
        }
        std::optional<RecordLockInChild> lock;
        if (row.recordLock) {
            lock.emplace(dir.File("ketres.txt"));
        }
        FolderReport report = CheckFolder(dir.path());
        EXPECT_EQ(Places(report), (std::vector<Where>{{"ketres.txt", NoLine, E, row.kind}}))
            << Describe(report);
        EXPECT_TRUE(ThrowsIoError([&] { AppendFile file(dir.File("ketres.txt")); },
                                  io_code::SharingViolation));
    }
}

// Runs f as a user who owns none of the folder's files; returns its exit status.
int AsNobody(const std::function<int()>& f) {
    pid_t child = fork();
    if (child == 0) {
        int status = 3;
        if (setgid(65534) == 0 && setuid(65534) == 0) {
            status = f();
        }
        _exit(status);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Rights are the one fault that root cannot be shown: root reads and writes
// any file. So when the tests run as root, the check runs as nobody.
TEST(PosixFolderCheckTest, FileWithoutTheRightsTheSaveNeeds) {
    const auto readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const auto everyone =
        readable | fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    struct Row {
        const char* name;
        const char* file;
        fs::perms perms;
        FindingKind kind;
    };
    const Row rows[] = {
        {"results table read-only", "ketres.txt", readable, K::MayNotWrite},
        {"record read-only", "vketres.txt", readable, K::MayNotWrite},
        {"key unreadable", "corword.txt", fs::perms::none, K::MayNotRead},
        {"antwoord.txt read-only", "antwoord.txt", readable, K::MayNotWrite},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        WriteCleanFolder(dir);
        fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
        fs::permissions(dir.File("corword.txt"), readable);
        fs::permissions(dir.File("vketres.txt"), everyone);
        fs::permissions(dir.File("ketres.txt"), everyone);
        dir.Write("antwoord.txt", "");
        fs::permissions(dir.File("antwoord.txt"), everyone);
        fs::permissions(dir.File(row.file), row.perms);
        const std::vector<Where> expected = {{row.file, NoLine, E, row.kind}};
        if (geteuid() != 0) {
            FolderReport report = CheckFolder(dir.path());
            EXPECT_EQ(Places(report), expected) << Describe(report);
            continue;
        }
        int status = AsNobody([&] {
            FolderReport report = CheckFolder(dir.path());
            if (Places(report) == expected) {
                return 0;
            }
            std::fprintf(stderr, "%s\n", Describe(report).c_str());
            return 1;
        });
        EXPECT_EQ(status, 0) << "3: could not become nobody; 1: other findings";
    }
}

// Another user's file: chmod is for its owner only, so the fix is a copy of
// one's own, and the command it gives, run as it stands by that user, makes
// a folder the check finds in order. Needs root, to own the files and then
// be another user.
TEST(PosixFolderCheckTest, AnotherUsersFilesAreCopied) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can give the files an owner other than the test's user";
    }
    TempDir dir;
    TempDir home;
    WriteCleanFolder(dir);
    dir.Write("antwoord.txt", "");
    const auto open = fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all;
    fs::permissions(dir.path(), open);
    fs::permissions(home.path(), open);
    // Readable by all, writable by root alone.
    for (const char* name : {"corword.txt", "vketres.txt", "ketres.txt", "antwoord.txt"}) {
        fs::permissions(dir.File(name), fs::perms::owner_read | fs::perms::owner_write |
                                            fs::perms::group_read | fs::perms::others_read);
    }
    const int status = AsNobody([&] {
        FolderReport report = CheckFolder(dir.path());
        std::string command;
        for (const Finding& finding : report.findings) {
            const std::string lead = "and start the program there: ";
            const std::size_t at = finding.fix.find(lead);
            if (finding.kind != K::MayNotWrite || at == std::string::npos ||
                finding.fix.find("another user (root)") == std::string::npos) {
                std::fprintf(stderr, "%s\n", FindingText(finding).c_str());
                return 1;
            }
            command = finding.fix.substr(at + lead.size());
        }
        if (report.findings.size() != 3) {  // vketres.txt, ketres.txt, antwoord.txt
            std::fprintf(stderr, "%s\n", Describe(report).c_str());
            return 1;
        }
        setenv("HOME", home.path().c_str(), 1);
        if (std::system(("cd '" + dir.path() + "' && " + command).c_str()) != 0) {
            std::fprintf(stderr, "failed: %s\n", command.c_str());
            return 2;
        }
        FolderReport copied = CheckFolder(home.File("woordreeks"));
        if (!copied.findings.empty() || copied.notes.size() != 1 ||
            copied.notes[0].kind != K::AnswerFileThere) {
            std::fprintf(stderr, "%s\n", Describe(copied).c_str());
            return 4;
        }
        return 0;
    });
    EXPECT_EQ(status, 0) << "3: could not become nobody; 1: other findings; 2: the command "
                            "failed; 4: the copies are not in order";
}

// The folder of one's own that the copy goes to may be there already, from
// an earlier study or an earlier copy: its results table holds other
// participants' lines, which the copy must not write over.
TEST(PosixFolderCheckTest, CopyingAnotherUsersFilesKeepsWhatTheCopyFolderHolds) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can give the files an owner other than the test's user";
    }
    TempDir dir;
    TempDir home;
    WriteCleanFolder(dir);
    const auto open = fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all;
    fs::permissions(dir.path(), open);
    fs::permissions(home.path(), open);
    fs::permissions(dir.File("ketres.txt"),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_directory(home.File("woordreeks"));
    fs::permissions(home.File("woordreeks"), open);
    const std::string earlier = "P100,20,V,2/12/2024,50,44,31,13,11,9,\r\n";
    const std::string earlierTable = home.File("woordreeks") + "/ketres.txt";
    {
        std::FILE* file = std::fopen(earlierTable.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(std::fwrite(earlier.data(), 1, earlier.size(), file), earlier.size());
        std::fclose(file);
    }
    ASSERT_EQ(chown(earlierTable.c_str(), 65534, 65534), 0);
    const int status = AsNobody([&] {
        FolderReport report = CheckFolder(dir.path());
        const std::string lead = "start the program there: ";
        std::string command;
        for (const Finding& finding : report.findings) {
            const std::size_t at = finding.fix.find(lead);
            if (finding.kind == K::MayNotWrite && at != std::string::npos) {
                command = finding.fix.substr(at + lead.size());
            }
        }
        if (command.empty()) {
            std::fprintf(stderr, "%s\n", Describe(report).c_str());
            return 1;
        }
        setenv("HOME", home.path().c_str(), 1);
        // Whether it refuses or copies elsewhere, the earlier table stays.
        [[maybe_unused]] const int ran =
            std::system(("cd '" + dir.path() + "' && " + command).c_str());
        return 0;
    });
    ASSERT_EQ(status, 0) << "3: could not become nobody; 1: no copy fix";
    EXPECT_EQ(home.Read("woordreeks/ketres.txt"), earlier)
        << "the copy wrote over the results table already in the folder of one's own";
}

}  // namespace
}  // namespace woordreeks::testing
