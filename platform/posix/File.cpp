// SPDX-License-Identifier: GPL-3.0-or-later
// The file primitives on POSIX systems: descriptors, whole-file open file
// description locks, and errno turned into IoError by ErrorFromErrno.

#include "platform/FileBackend.h"

#include "platform/IoError.h"
#include "platform/posix/Errno.h"
#include "platform/posix/Retrying.h"
#include "platform/posix/Sys.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace woordreeks::backend {
namespace {

using posix::ErrorFromErrno;
using posix::Retrying;

int Fd(NativeFile file) {
    return static_cast<int>(file);
}

// Closes a descriptor; 0 or -1 with errno as close says. Never repeated:
// Linux frees the descriptor even when close fails, and an interrupted close
// has done its work, so EINTR is no failure.
int CloseDescriptor(int fd) noexcept {
    int result = sys::calls.close(fd);
    return result != 0 && errno == EINTR ? 0 : result;
}

// Takes the whole-file lock; 0 when it is held, or when the file system
// cannot lock at all (NFS without a lock daemon, some FUSE and network
// mounts): there the file is used unlocked rather than never. Otherwise the
// errno, EAGAIN or EACCES for a lock that another open holds.
int LockWholeFile(int fd, short type) noexcept {
    if (Retrying([&] { return sys::calls.lock(fd, type); }) == 0) {
        return 0;
    }
    int errnum = errno;
    if (errnum == ENOLCK || errnum == EOPNOTSUPP || errnum == EINVAL) {
        return 0;
    }
    return errnum;
}

}  // namespace

// The open itself never waits (the seam adds O_NONBLOCK), so a FIFO or a
// device is refused here rather than read.
OpenedFile OpenExisting(const std::string& path, LockUse use) {
    const bool appending = use == LockUse::Appending;
    const int flags = appending ? O_RDWR | O_APPEND : O_RDONLY;
    int fd = Retrying([&] { return sys::calls.open(path.c_str(), flags); });
    if (fd < 0) {
        throw ErrorFromErrno(errno);
    }
    auto fail = [fd](IoError error) {
        CloseDescriptor(fd);
        return error;
    };
    struct stat st {};
    if (Retrying([&] { return sys::calls.fstat(fd, &st); }) != 0) {
        throw fail(ErrorFromErrno(errno));
    }
    // Only a regular file has an end to read to and a size to truncate to.
    if (!S_ISREG(st.st_mode)) {
        throw fail(IoError(io_code::AccessDenied));
    }
    if (int errnum = LockWholeFile(fd, appending ? F_WRLCK : F_RDLCK); errnum != 0) {
        throw fail(posix::ErrorFromLockErrno(errnum));
    }
    // Taken again under the lock: another writer may have moved the end
    // between the first fstat and the lock.
    if (Retrying([&] { return sys::calls.fstat(fd, &st); }) != 0) {
        throw fail(ErrorFromErrno(errno));
    }
    return {fd,
            {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)},
            st.st_size};
}

std::size_t Read(NativeFile file, std::span<char> buf) {
    ssize_t got = Retrying([&] { return sys::calls.read(Fd(file), buf.data(), buf.size()); });
    if (got < 0) {
        throw ErrorFromErrno(errno);
    }
    return static_cast<std::size_t>(got);
}

std::size_t ReadAt(NativeFile file, std::int64_t offset, std::span<char> buf) {
    ssize_t got = Retrying([&] {
        return sys::calls.pread(Fd(file), buf.data(), buf.size(), static_cast<off_t>(offset));
    });
    if (got < 0) {
        throw ErrorFromErrno(errno);
    }
    return static_cast<std::size_t>(got);
}

std::size_t WriteAtEnd(NativeFile file, std::string_view bytes) {
    // O_APPEND puts every write at the end as the system knows it.
    ssize_t put = Retrying([&] { return sys::calls.write(Fd(file), bytes.data(), bytes.size()); });
    if (put < 0) {
        throw ErrorFromErrno(errno);
    }
    return static_cast<std::size_t>(put);
}

// An append leaves the offset right after the bytes it wrote; pread, the
// only other access of an appending open, leaves it alone.
std::int64_t Position(NativeFile file) {
    const off_t at = Retrying([&] { return sys::calls.lseek(Fd(file), 0, SEEK_CUR); });
    if (at < 0) {
        throw ErrorFromErrno(errno);
    }
    return at;
}

void Rewind(NativeFile file) {
    if (Retrying([&] { return sys::calls.lseek(Fd(file), 0, SEEK_SET); }) < 0) {
        throw ErrorFromErrno(errno);
    }
}

void Sync(NativeFile file) {
    if (Retrying([&] { return sys::calls.fsync(Fd(file)); }) != 0) {
        throw ErrorFromErrno(errno);
    }
}

void Truncate(NativeFile file, std::int64_t size) {
    if (Retrying([&] { return sys::calls.ftruncate(Fd(file), static_cast<off_t>(size)); }) != 0) {
        throw ErrorFromErrno(errno);
    }
}

std::int64_t Size(NativeFile file) {
    struct stat st {};
    if (Retrying([&] { return sys::calls.fstat(Fd(file), &st); }) != 0) {
        throw ErrorFromErrno(errno);
    }
    return st.st_size;
}

void Close(NativeFile file) {
    if (CloseDescriptor(Fd(file)) != 0) {
        throw ErrorFromErrno(errno);
    }
}

void CloseQuietly(NativeFile file) noexcept {
    CloseDescriptor(Fd(file));
}

bool Exists(const std::string& path) {
    struct stat st {};
    return sys::calls.stat(path.c_str(), &st) == 0;
}

bool NameTaken(const std::string& path) {
    struct stat st {};
    if (Retrying([&] { return sys::calls.lstat(path.c_str(), &st); }) == 0) {
        return true;
    }
    if (errno == ENOENT) {
        return false;
    }
    throw ErrorFromErrno(errno);
}

// Nothing keeps another program from renaming a file over ours, or ours
// away, while it is open and locked: only the name tells.
bool StillAtPath(NativeFile, const FileIdentity& identity, const std::string& path) {
    struct stat st {};
    if (Retrying([&] { return sys::calls.stat(path.c_str(), &st); }) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return false;
        }
        throw ErrorFromErrno(errno);
    }
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev),
                        static_cast<std::uint64_t>(st.st_ino)} == identity;
}

}  // namespace woordreeks::backend
