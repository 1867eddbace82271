// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SysFault.h"

#include "platform/posix/Sys.h"
#include "support/SysFaultSeam.h"

#include <cerrno>
#include <map>
#include <optional>
#include <string>

namespace woordreeks::testing::sys_fault {
namespace {

using Call = SysFault::Call;

std::map<int, std::string> pathOfFd;
std::map<DIR*, std::string> pathOfDir;

std::string PathOf(int fd) {
    auto it = pathOfFd.find(fd);
    return it == pathOfFd.end() ? std::string() : it->second;
}

// Fails a call as failure says: runs what happens meanwhile, then sets errno.
void Fail(const Failure& failure) {
    if (failure.meanwhile) {
        failure.meanwhile();
    }
    errno = failure.error;
}

// Whether the call on this file is to fail; if so it has.
bool Fails(Call call, const std::string& path) {
    std::optional<Failure> failure = FailureFor(call, path);
    if (failure) {
        Fail(*failure);
    }
    return failure.has_value();
}

// Looked up at each call, never cached at start-up, so the order in which
// static objects come to life cannot matter.
const sys::Calls& Real() {
    return sys::RealCalls();
}

int FaultyOpen(const char* path, int flags) {
    if (Fails(Call::Open, path)) {
        return -1;
    }
    int fd = Real().open(path, flags);
    if (fd >= 0) {
        pathOfFd[fd] = path;
    }
    return fd;
}
ssize_t FaultyRead(int fd, void* buf, size_t count) {
    return Fails(Call::Read, PathOf(fd)) ? -1 : Real().read(fd, buf, count);
}
ssize_t FaultyPread(int fd, void* buf, size_t count, off_t offset) {
    return Fails(Call::Pread, PathOf(fd)) ? -1 : Real().pread(fd, buf, count, offset);
}
ssize_t FaultyWrite(int fd, const void* buf, size_t count) {
    return Fails(Call::Write, PathOf(fd)) ? -1 : Real().write(fd, buf, count);
}
int FaultyClose(int fd) {
    std::optional<Failure> failure = FailureFor(Call::Close, PathOf(fd));
    pathOfFd.erase(fd);
    // Linux releases the descriptor even when close reports an error.
    int result = Real().close(fd);
    if (failure) {
        Fail(*failure);
        return -1;
    }
    return result;
}
off_t FaultyLseek(int fd, off_t offset, int whence) {
    return Fails(Call::Lseek, PathOf(fd)) ? -1 : Real().lseek(fd, offset, whence);
}
int FaultyFsync(int fd) {
    return Fails(Call::Fsync, PathOf(fd)) ? -1 : Real().fsync(fd);
}
int FaultyFstat(int fd, struct stat* st) {
    return Fails(Call::Fstat, PathOf(fd)) ? -1 : Real().fstat(fd, st);
}
int FaultyFtruncate(int fd, off_t length) {
    return Fails(Call::Ftruncate, PathOf(fd)) ? -1 : Real().ftruncate(fd, length);
}
int FaultyLock(int fd, short type) {
    return Fails(Call::Lock, PathOf(fd)) ? -1 : Real().lock(fd, type);
}
int FaultyQueryLock(int fd, short* type) {
    return Fails(Call::Lock, PathOf(fd)) ? -1 : Real().queryLock(fd, type);
}
int FaultyStat(const char* path, struct stat* st) {
    return Fails(Call::Stat, path) ? -1 : Real().stat(path, st);
}
int FaultyLstat(const char* path, struct stat* st) {
    return Fails(Call::Stat, path) ? -1 : Real().lstat(path, st);
}
int FaultyAccess(const char* path, int mode) {
    return Fails(Call::Stat, path) ? -1 : Real().access(path, mode);
}
// A listing's calls are named by the folder listed.
DIR* FaultyOpendir(const char* path) {
    if (Fails(Call::List, path)) {
        return nullptr;
    }
    DIR* dir = Real().opendir(path);
    if (dir != nullptr) {
        pathOfDir[dir] = path;
    }
    return dir;
}
struct dirent* FaultyReaddir(DIR* dir) {
    auto it = pathOfDir.find(dir);
    return Fails(Call::List, it == pathOfDir.end() ? std::string() : it->second)
               ? nullptr
               : Real().readdir(dir);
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
