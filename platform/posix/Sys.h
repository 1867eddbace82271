// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace woordreeks::sys {

// The system calls the POSIX file backend makes, the inspection's included,
// reached through one table so that a test can make a chosen call fail with a
// chosen errno. The program itself never changes the table; an indirect call
// per system call is all it costs. Tests put their own table in force
// through tests/support/SysFault, the one place that assigns it.
struct Calls {
    int (*open)(const char* path, int flags);  // never creates, never waits
    ssize_t (*read)(int fd, void* buf, size_t count);
    ssize_t (*pread)(int fd, void* buf, size_t count, off_t offset);
    ssize_t (*write)(int fd, const void* buf, size_t count);
    int (*close)(int fd);
    off_t (*lseek)(int fd, off_t offset, int whence);
    int (*fsync)(int fd);
    int (*fstat)(int fd, struct stat* st);
    int (*ftruncate)(int fd, off_t length);
    int (*lock)(int fd, short type);  // takes a whole-file OFD lock, never waits
    // Asks which whole-file OFD lock would refuse one of type, taking none:
    // *type becomes F_UNLCK when none would.
    int (*queryLock)(int fd, short* type);
    int (*stat)(const char* path, struct stat* st);
    int (*lstat)(const char* path, struct stat* st);
    int (*access)(const char* path, int mode);
    // The inspection's listing of a folder; readdir tells an error from the
    // end of the folder only through errno, set to 0 before each call.
    DIR* (*opendir)(const char* path);
    struct dirent* (*readdir)(DIR* dir);
    int (*closedir)(DIR* dir);
};

// The table in force.
extern Calls calls;

// The real system calls.
const Calls& RealCalls();

}  // namespace woordreeks::sys
