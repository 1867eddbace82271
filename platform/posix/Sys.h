// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/ScopedTable.h"

#include <sys/stat.h>
#include <sys/types.h>

namespace woordreeks::sys {

// The system calls the POSIX file backend makes, reached through one table so
// that a test can make a chosen call fail with a chosen errno. The program
// itself never changes the table; an indirect call per system call is all it
// costs.
struct Calls {
    int (*open)(const char* path, int flags);
    ssize_t (*read)(int fd, void* buf, size_t count);
    ssize_t (*pread)(int fd, void* buf, size_t count, off_t offset);
    ssize_t (*write)(int fd, const void* buf, size_t count);
    int (*close)(int fd);
    off_t (*lseek)(int fd, off_t offset, int whence);
    int (*fsync)(int fd);
    int (*fstat)(int fd, struct stat* st);
    int (*ftruncate)(int fd, off_t length);
    int (*lock)(int fd, short type);  // whole-file OFD lock, never waits
};

// The table in force. Tests change it only while a ScopedCalls lives.
extern Calls calls;

// The real system calls.
const Calls& RealCalls();

// Puts a table in force while it lives; the real calls come back after.
using ScopedCalls = ScopedTable<Calls, calls, RealCalls>;

}  // namespace woordreeks::sys
