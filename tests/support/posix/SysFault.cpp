// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SysFault.h"

#include "platform/posix/Sys.h"
#include "support/SysFaultSeam.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace woordreeks::testing::sys_fault {
namespace {

using Call = SysFault::Call;

std::map<int, std::string> pathOfFd;
std::map<DIR*, std::string> pathOfDir;

std::string PathOf(int fd) {
    auto it = pathOfFd.find(fd);
    return it == pathOfFd.end() ? std::string() : it->second;
}

// Makes the call (make() does it) as the rules say: as it is, or failed
// with their error (failed is then what it returns), or followed by what
// happens meanwhile. errno is what the call left, or the rule's error.
template <typename Make, typename Result>
auto Through(Call call, const std::string& path, Result failed, Make&& make) {
    std::optional<Failure> failure = FailureFor(call, path);
    if (!failure) {
        return make();
    }
    if (failure->when == SysFault::When::After) {
        auto result = make();
        const int errnum = errno;
        if (failure->meanwhile) {
            failure->meanwhile();
        }
        errno = errnum;
        return result;
    }
    if (failure->meanwhile) {
        failure->meanwhile();
    }
    errno = failure->error;
    return static_cast<decltype(make())>(failed);
}

// Looked up at each call, never cached at start-up, so the order in which
// static objects come to life cannot matter.
const sys::Calls& Real() {
    return sys::RealCalls();
}

int FaultyOpen(const char* path, int flags) {
    return Through(Call::Open, path, -1, [&] {
        int fd = Real().open(path, flags);
        if (fd >= 0) {
            pathOfFd[fd] = path;
        }
        return fd;
    });
}
ssize_t FaultyRead(int fd, void* buf, size_t count) {
    return Through(Call::Read, PathOf(fd), -1, [&] { return Real().read(fd, buf, count); });
}
ssize_t FaultyPread(int fd, void* buf, size_t count, off_t offset) {
    return Through(Call::Pread, PathOf(fd), -1,
                   [&] { return Real().pread(fd, buf, count, offset); });
}
ssize_t FaultyWrite(int fd, const void* buf, size_t count) {
    return Through(Call::Write, PathOf(fd), -1, [&] { return Real().write(fd, buf, count); });
}
int FaultyClose(int fd) {
    std::optional<Failure> failure = FailureFor(Call::Close, PathOf(fd));
    pathOfFd.erase(fd);
    // Linux releases the descriptor even when close reports an error.
    int result = Real().close(fd);
    const int errnum = errno;
    if (failure && failure->meanwhile) {
        failure->meanwhile();
    }
    if (failure && failure->when == SysFault::When::Instead) {
        errno = failure->error;
        return -1;
    }
    errno = errnum;
    return result;
}
off_t FaultyLseek(int fd, off_t offset, int whence) {
    return Through(Call::Lseek, PathOf(fd), -1, [&] { return Real().lseek(fd, offset, whence); });
}
int FaultyFsync(int fd) {
    return Through(Call::Fsync, PathOf(fd), -1, [&] { return Real().fsync(fd); });
}
int FaultyFstat(int fd, struct stat* st) {
    return Through(Call::Fstat, PathOf(fd), -1, [&] { return Real().fstat(fd, st); });
}
int FaultyFtruncate(int fd, off_t length) {
    return Through(Call::Ftruncate, PathOf(fd), -1, [&] { return Real().ftruncate(fd, length); });
}
int FaultyLock(int fd, short type) {
    return Through(Call::Lock, PathOf(fd), -1, [&] { return Real().lock(fd, type); });
}
int FaultyQueryLock(int fd, short* type) {
    return Through(Call::Lock, PathOf(fd), -1, [&] { return Real().queryLock(fd, type); });
}
int FaultyStat(const char* path, struct stat* st) {
    return Through(Call::Stat, path, -1, [&] { return Real().stat(path, st); });
}
int FaultyLstat(const char* path, struct stat* st) {
    return Through(Call::Stat, path, -1, [&] { return Real().lstat(path, st); });
}
int FaultyAccess(const char* path, int mode) {
    return Through(Call::Stat, path, -1, [&] { return Real().access(path, mode); });
}
// A listing's calls are named by the folder listed.
DIR* FaultyOpendir(const char* path) {
    return Through(Call::List, path, nullptr, [&] {
        DIR* dir = Real().opendir(path);
        if (dir != nullptr) {
            pathOfDir[dir] = path;
        }
        return dir;
    });
}
struct dirent* FaultyReaddir(DIR* dir) {
    auto it = pathOfDir.find(dir);
    return Through(Call::List, it == pathOfDir.end() ? std::string() : it->second, nullptr,
                   [&] { return Real().readdir(dir); });
}
int FaultyClosedir(DIR* dir) {
    pathOfDir.erase(dir);
    return Real().closedir(dir);
}

constexpr sys::Calls Faulty{
    .open = FaultyOpen,
    .read = FaultyRead,
    .pread = FaultyPread,
    .write = FaultyWrite,
    .close = FaultyClose,
    .lseek = FaultyLseek,
    .fsync = FaultyFsync,
    .fstat = FaultyFstat,
    .ftruncate = FaultyFtruncate,
    .lock = FaultyLock,
    .queryLock = FaultyQueryLock,
    .stat = FaultyStat,
    .lstat = FaultyLstat,
    .access = FaultyAccess,
    .opendir = FaultyOpendir,
    .readdir = FaultyReaddir,
    .closedir = FaultyClosedir,
};

}  // namespace

// The only places where the table in force changes.
void InstallSeam() {
    pathOfFd.clear();
    pathOfDir.clear();
    sys::calls = Faulty;
}

void RemoveSeam() {
    sys::calls = sys::RealCalls();
    pathOfFd.clear();
    pathOfDir.clear();
}

}  // namespace woordreeks::testing::sys_fault

namespace woordreeks::testing {

// Locks on POSIX are advisory: an open of its own, past the seam, is all
// another program needs.
void AppendAsUnlockedWriter(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    const bool written =
        fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    if (fd >= 0) {
        ::close(fd);
    }
    if (!written) {
        throw std::runtime_error("cannot append to " + path);
    }
}

}  // namespace woordreeks::testing
