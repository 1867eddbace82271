// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix/Sys.h"

#include <fcntl.h>
#include <unistd.h>

namespace woordreeks::sys {
namespace {

// Every file is opened close-on-exec, never created (O_CREAT is not in the
// flags any caller passes, and is masked out here as a second guard), and
// without waiting: opening a FIFO or a device could otherwise block for good.
int RealOpen(const char* path, int flags) {
    return ::open(path, (flags & ~O_CREAT) | O_CLOEXEC | O_NONBLOCK);
}

struct flock WholeFile(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;  // the whole file, however long it grows
    lock.l_pid = 0;  // required for open file description locks
    return lock;
}

int RealLock(int fd, short type) {
    struct flock lock = WholeFile(type);
    return ::fcntl(fd, F_OFD_SETLK, &lock);
}

int RealQueryLock(int fd, short* type) {
    struct flock lock = WholeFile(*type);
    const int result = ::fcntl(fd, F_OFD_GETLK, &lock);
    if (result == 0) {
        *type = lock.l_type;
    }
    return result;
}

const Calls real{
    .open = RealOpen,
    .read = ::read,
    .pread = ::pread,
    .write = ::write,
    .close = ::close,
    .lseek = ::lseek,
    .fsync = ::fsync,
    .fstat = ::fstat,
    .ftruncate = ::ftruncate,
    .lock = RealLock,
    .queryLock = RealQueryLock,
    .stat = ::stat,
    .lstat = ::lstat,
    .access = ::access,
    .opendir = ::opendir,
    .readdir = ::readdir,
    .closedir = ::closedir,
};

}  // namespace

Calls calls = real;

const Calls& RealCalls() {
    return real;
}

}  // namespace woordreeks::sys
