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

int RealLock(int fd, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;  // the whole file, however long it grows
    lock.l_pid = 0;  // required for open file description locks
    return ::fcntl(fd, F_OFD_SETLK, &lock);
}

const Calls real{RealOpen, ::read,  ::pread, ::write,     ::close,
                 ::lseek,  ::fsync, ::fstat, ::ftruncate, RealLock};

}  // namespace

Calls calls = real;

const Calls& RealCalls() {
    return real;
}

}  // namespace woordreeks::sys
