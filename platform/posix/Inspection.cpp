// SPDX-License-Identifier: GPL-3.0-or-later
// The inspection's own calls on POSIX systems: the inspection open, the
// probe for the program's locks, and the stats by path.

#include "platform/Inspection.h"

#include "platform/FileBackend.h"
#include "platform/IoError.h"
#include "platform/posix/Errno.h"
#include "platform/posix/Retrying.h"
#include "platform/posix/Sys.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace woordreeks {
namespace {

using posix::ErrorFromErrno;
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

namespace backend {

InspectionOpen OpenForInspection(const std::string& path) {
    // The seam's open adds O_NONBLOCK, so that a FIFO without a writer, or a
    // device, cannot hold up the open; O_NOCTTY so that a terminal never
    // becomes ours.
    const int flags = O_RDONLY | O_NOCTTY;
    int fd = Retrying([&] { return sys::calls.open(path.c_str(), flags | O_NOATIME); });
    if (fd < 0 && errno == EPERM) {
        // O_NOATIME is only for the file's owner; reading then may touch the
        // access time, which nothing of the program reads.
        fd = Retrying([&] { return sys::calls.open(path.c_str(), flags); });
    }
    if (fd < 0) {
        const IoError error = ErrorFromErrno(errno);
        // A socket cannot be opened at all, and a folder or FIFO without the
        // right to read refuses the open: say what it is rather than why.
        struct stat st {};
        if (sys::calls.stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            return {NoFile, KindOf(st), 0};
        }
        throw error;
    }
    struct stat st {};
    if (Retrying([&] { return sys::calls.fstat(fd, &st); }) != 0) {
        const IoError error = ErrorFromErrno(errno);
        CloseQuietly(fd);
        throw error;
    }
    if (!S_ISREG(st.st_mode)) {
        CloseQuietly(fd);
        return {NoFile, KindOf(st), 0};
    }
    return {fd, FileKind::Regular, st.st_size};
}

}  // namespace backend

bool InspectedFile::LockedAgainst(LockUse use) const {
    if (file_ == NoFile) {
        return false;
    }
    // The program takes whole-file open file description locks; asking with
    // the same kind over the same range finds exactly the locks that would
    // refuse it, the classic record locks of other processes included.
    short type = use == LockUse::Reading ? F_RDLCK : F_WRLCK;
    if (Retrying([&] { return sys::calls.queryLock(Fd(file_), &type); }) != 0) {
        throw ErrorFromErrno(errno);
    }
    return type != F_UNLCK;
}

bool MayWrite(const std::string& path) {
    // The kernel's own answer for this user: it knows read-only file systems
    // and unchangeable files as well as the permission bits.
    return sys::calls.access(path.c_str(), W_OK) == 0;
}

bool StandsAt(const std::string& path) {
    struct stat st {};
    if (Retrying([&] { return sys::calls.stat(path.c_str(), &st); }) == 0) {
        return true;
    }
    // ENOENT for a link to nothing as well: the save's stat follows links.
    if (errno == ENOENT) {
        return false;
    }
    throw ErrorFromErrno(errno);
}

FolderState ProbeFolder(const std::string& path) {
    struct stat st {};
    if (sys::calls.stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) {
            return FolderState::Missing;
        }
        return errno == ENOTDIR ? FolderState::NotAFolder : FolderState::Unreachable;
    }
    if (!S_ISDIR(st.st_mode)) {
        return FolderState::NotAFolder;
    }
    return sys::calls.access(path.c_str(), X_OK) == 0 ? FolderState::Folder
                                                      : FolderState::Unreachable;
}

std::vector<std::string> FolderEntries(const std::string& folder) {
    DIR* dir = sys::calls.opendir(folder.c_str());
    if (dir == nullptr) {
        throw ErrorFromErrno(errno);
    }
    std::vector<std::string> names;
    for (;;) {
        errno = 0;
        const dirent* entry = sys::calls.readdir(dir);
        if (entry == nullptr) {
            const int error = errno;
            // Read only: a failing close loses nothing.
            sys::calls.closedir(dir);
            if (error != 0) {
                throw ErrorFromErrno(error);
            }
            return names;
        }
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
}

}  // namespace woordreeks
