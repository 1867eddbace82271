// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Inspection.h"

#include "platform/IoError.h"
#include "platform/posix/Errno.h"
#include "platform/posix/Retrying.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace woordreeks {
namespace {

using posix::Retrying;

int Fd(NativeFile file) {
    return static_cast<int>(file);
}

FileKind KindOf(const struct stat& st) {
    if (S_ISREG(st.st_mode)) {
        return FileKind::Regular;
    }
    return S_ISDIR(st.st_mode) ? FileKind::Folder : FileKind::Other;
}

}  // namespace

InspectedFile::InspectedFile(const std::string& path) : path_(path) {
    // O_NONBLOCK so that a FIFO without a writer, or a device, cannot hold up
    // the open; O_NOCTTY so that a terminal never becomes ours.
    const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = Retrying([&] { return ::open(path.c_str(), flags | O_NOATIME); });
    if (fd < 0 && errno == EPERM) {
        // O_NOATIME is only for the file's owner; reading then may touch the
        // access time, which nothing of the program looks at.
        fd = Retrying([&] { return ::open(path.c_str(), flags); });
    }
    if (fd < 0) {
        int errnum = errno;
        // A socket cannot be opened at all, and a folder or FIFO without the
        // right to read refuses the open: say what it is rather than why.
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            kind_ = KindOf(st);
            return;
        }
        throw posix::ErrorFromErrno(errnum);
    }
    struct stat st {};
    if (Retrying([&] { return ::fstat(fd, &st); }) != 0) {
        int errnum = errno;
        ::close(fd);
        throw posix::ErrorFromErrno(errnum);
    }
    kind_ = KindOf(st);
    if (kind_ != FileKind::Regular) {
        ::close(fd);
        return;
    }
    file_ = fd;
    size_ = st.st_size;
}

InspectedFile::~InspectedFile() {
    if (file_ != NoFile) {
        ::close(Fd(file_));  // read only: a failing close loses nothing
    }
}

std::size_t InspectedFile::ReadSome(std::span<char> buf) {
    if (file_ == NoFile) {
        return 0;
    }
    ssize_t got = Retrying([&] { return ::read(Fd(file_), buf.data(), buf.size()); });
    if (got < 0) {
        throw posix::ErrorFromErrno(errno);
    }
    return static_cast<std::size_t>(got);
}

void InspectedFile::Rewind() {
    if (file_ != NoFile && Retrying([&] { return ::lseek(Fd(file_), 0, SEEK_SET); }) < 0) {
        throw posix::ErrorFromErrno(errno);
    }
}

bool InspectedFile::LockedAgainst(LockUse use) const {
    if (file_ == NoFile) {
        return false;
    }
    // The program takes whole-file open file description locks; asking with
    // the same kind over the same range finds exactly the locks that would
    // refuse it, the classic record locks of other processes included.
    struct flock lock {};
    lock.l_type = use == LockUse::Reading ? F_RDLCK : F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    lock.l_pid = 0;
    if (Retrying([&] { return ::fcntl(Fd(file_), F_OFD_GETLK, &lock); }) != 0) {
        throw posix::ErrorFromErrno(errno);
    }
    return lock.l_type != F_UNLCK;
}

bool MayWrite(const std::string& path) {
    // The kernel's own answer for this user: it knows read-only file systems
    // and unchangeable files as well as the permission bits.
    return ::access(path.c_str(), W_OK) == 0;
}

FolderState LookAtFolder(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) {
            return FolderState::Missing;
        }
        return errno == ENOTDIR ? FolderState::NotAFolder : FolderState::Unreachable;
    }
    if (!S_ISDIR(st.st_mode)) {
        return FolderState::NotAFolder;
    }
    return ::access(path.c_str(), X_OK) == 0 ? FolderState::Folder : FolderState::Unreachable;
}

}  // namespace woordreeks
