// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/File.h"

#include "platform/IoError.h"
#include "platform/posix/Errno.h"
#include "platform/posix/Retrying.h"
#include "platform/posix/Sys.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace woordreeks {
namespace {

using posix::Retrying;

using posix::ErrorFromErrno;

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

// Closes a descriptor that is being given up after an earlier failure; what
// close says then would only hide that failure.
void CloseQuietly(int fd) noexcept {
    int saved = errno;
    CloseDescriptor(fd);
    errno = saved;
}

// The file's size, or -1 when it cannot be had.
std::int64_t SizeOf(int fd) noexcept {
    struct stat st {};
    return Retrying([&] { return sys::calls.fstat(fd, &st); }) == 0 ? st.st_size : -1;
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

// Opens an existing regular file and takes the whole-file lock; the
// descriptor and its stat, taken under the lock, on success, an IoError
// otherwise. The open itself never waits (the seam adds O_NONBLOCK), so a
// FIFO or a device is refused here rather than read.
int OpenLocked(const std::string& path, int flags, short lockType, struct stat& st) {
    int fd = Retrying([&] { return sys::calls.open(path.c_str(), flags); });
    if (fd < 0) {
        throw ErrorFromErrno(errno);
    }
    auto fail = [fd](int errnum) {
        CloseQuietly(fd);
        return ErrorFromErrno(errnum);
    };
    if (Retrying([&] { return sys::calls.fstat(fd, &st); }) != 0) {
        throw fail(errno);
    }
    // Only a regular file has an end to read to and a size to cut back to.
    if (!S_ISREG(st.st_mode)) {
        CloseQuietly(fd);
        throw IoError(io_code::AccessDenied);
    }
    if (int errnum = LockWholeFile(fd, lockType); errnum != 0) {
        if (errnum == EAGAIN || errnum == EACCES) {
            CloseQuietly(fd);
            throw IoError(io_code::SharingViolation);
        }
        throw fail(errnum);
    }
    // Taken again under the lock: another writer may have moved the end
    // between the first look and the lock.
    if (Retrying([&] { return sys::calls.fstat(fd, &st); }) != 0) {
        throw fail(errno);
    }
    return fd;
}

// Cuts a file whose descriptor is already gone back to its old size, through
// its path: only the same file, grown by exactly what was written, and only
// while no one else holds it, so never someone else's bytes.
void CutBackByPath(const std::string& path, std::uint64_t volume, std::uint64_t fileId,
                   std::int64_t sizeAtOpen, std::int64_t written) noexcept {
    if (written == 0) {
        return;
    }
    int saved = errno;
    int fd = Retrying([&] { return sys::calls.open(path.c_str(), O_WRONLY); });
    if (fd >= 0) {
        struct stat st {};
        bool ours = Retrying([&] { return sys::calls.fstat(fd, &st); }) == 0 &&
                    S_ISREG(st.st_mode) && LockWholeFile(fd, F_WRLCK) == 0 &&
                    Retrying([&] { return sys::calls.fstat(fd, &st); }) == 0 &&
                    static_cast<std::uint64_t>(st.st_dev) == volume &&
                    static_cast<std::uint64_t>(st.st_ino) == fileId &&
                    st.st_size == sizeAtOpen + written;
        if (ours && Retrying([&] { return sys::calls.ftruncate(fd, sizeAtOpen); }) == 0) {
            Retrying([&] { return sys::calls.fsync(fd); });
        }
        CloseDescriptor(fd);
    }
    errno = saved;
}

}  // namespace

ReadFile::ReadFile(const std::string& path) {
    struct stat st {};
    file_ = OpenLocked(path, O_RDONLY, F_RDLCK, st);
}

ReadFile::~ReadFile() {
    if (file_ != NoFile) {
        CloseQuietly(Fd(file_));
    }
}

std::size_t ReadFile::ReadSome(std::span<char> buf) {
    ssize_t got = Retrying([&] { return sys::calls.read(Fd(file_), buf.data(), buf.size()); });
    if (got < 0) {
        throw ErrorFromErrno(errno);
    }
    return static_cast<std::size_t>(got);
}

void ReadFile::Rewind() {
    if (Retrying([&] { return sys::calls.lseek(Fd(file_), 0, SEEK_SET); }) < 0) {
        throw ErrorFromErrno(errno);
    }
}

void ReadFile::Close() {
    int fd = Fd(std::exchange(file_, NoFile));
    if (CloseDescriptor(fd) != 0) {
        throw ErrorFromErrno(errno);
    }
}

AppendFile::AppendFile(const std::string& path) : path_(path) {
    struct stat st {};
    file_ = OpenLocked(path, O_RDWR | O_APPEND, F_WRLCK, st);
    sizeAtOpen_ = st.st_size;
    volume_ = st.st_dev;
    fileId_ = st.st_ino;
}

void AppendFile::WriteOut(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t put =
            Retrying([&] { return sys::calls.write(Fd(file_), bytes.data(), bytes.size()); });
        // A regular file never takes nothing; do not spin on it.
        int errnum = put < 0 ? errno : put == 0 ? EIO : 0;
        if (errnum != 0) {
            Abandon();
            throw ErrorFromErrno(errnum);
        }
        written_ += put;
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
}

std::size_t AppendFile::ReadAt(std::int64_t offset, std::span<char> buf) {
    std::size_t done = 0;
    const std::int64_t end = std::max(sizeAtOpen_, offset);
    const auto wanted = std::min<std::int64_t>(static_cast<std::int64_t>(buf.size()), end - offset);
    while (done < static_cast<std::size_t>(wanted)) {
        ssize_t got = Retrying([&] {
            return sys::calls.pread(Fd(file_), buf.data() + done,
                                    static_cast<std::size_t>(wanted) - done,
                                    static_cast<off_t>(offset) + static_cast<off_t>(done));
        });
        if (got <= 0) {
            // Short of what the lock keeps in place: the file was cut by a
            // program that takes no lock.
            int errnum = got < 0 ? errno : EIO;
            Abandon();
            throw ErrorFromErrno(errnum);
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

void AppendFile::Commit() {
    Flush();
    if (Retrying([&] { return sys::calls.fsync(Fd(file_)); }) != 0) {
        int errnum = errno;
        Abandon();
        throw ErrorFromErrno(errnum);
    }
    int fd = Fd(std::exchange(file_, NoFile));
    if (CloseDescriptor(fd) != 0) {
        int errnum = errno;
        // The descriptor is gone either way, so the cut goes through the path.
        CutBackByPath(path_, volume_, fileId_, sizeAtOpen_, written_);
        throw ErrorFromErrno(errnum);
    }
}

void AppendFile::Abandon() noexcept {
    buffer_.clear();
    if (file_ == NoFile) {
        return;
    }
    int saved = errno;
    int fd = Fd(std::exchange(file_, NoFile));
    // The lock keeps out only writers that lock too: cut nothing unless the
    // file grew by exactly what this open wrote.
    if (written_ > 0 && SizeOf(fd) == sizeAtOpen_ + written_) {
        Retrying([&] { return sys::calls.ftruncate(fd, sizeAtOpen_); });
        Retrying([&] { return sys::calls.fsync(fd); });
    }
    CloseDescriptor(fd);
    errno = saved;
}

}  // namespace woordreeks
