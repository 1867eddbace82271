#include "platform/File.h"

#include "platform/IoError.h"
#include "platform/Sys.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace woordreeks {
namespace {

constexpr std::size_t WriteBufferSize = 64 * 1024;

// Repeats a call that a signal interrupted; every other result goes back.
template <typename Call>
auto Retrying(Call call) {
    for (;;) {
        auto result = call();
        if (result != -1 || errno != EINTR) {
            return result;
        }
    }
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

// Opens an existing file and takes the whole-file lock; the descriptor and
// its stat on success, an IoError otherwise.
int OpenLocked(const std::string& path, int flags, short lockType, struct stat& st) {
    int fd = Retrying([&] { return sys::calls.open(path.c_str(), flags); });
    if (fd < 0) {
        throw IoError::FromErrno(errno);
    }
    // A folder opens for reading on Linux; it is no file to read.
    if (Retrying([&] { return sys::calls.fstat(fd, &st); }) != 0) {
        int errnum = errno;
        CloseQuietly(fd);
        throw IoError::FromErrno(errnum);
    }
    if (S_ISDIR(st.st_mode)) {
        CloseQuietly(fd);
        throw IoError::FromErrno(EISDIR);
    }
    if (Retrying([&] { return sys::calls.lock(fd, lockType); }) != 0) {
        int errnum = errno;
        CloseQuietly(fd);
        if (errnum == EAGAIN || errnum == EACCES) {
            throw IoError(SharingViolationCode);
        }
        throw IoError::FromErrno(errnum);
    }
    // Taken again under the lock: another writer may have moved the end
    // between the first look and the lock.
    if (Retrying([&] { return sys::calls.fstat(fd, &st); }) != 0) {
        int errnum = errno;
        CloseQuietly(fd);
        throw IoError::FromErrno(errnum);
    }
    return fd;
}

}  // namespace

ReadFile::ReadFile(const std::string& path) {
    struct stat st {};
    fd_ = OpenLocked(path, O_RDONLY, F_RDLCK, st);
}

ReadFile::~ReadFile() {
    if (fd_ >= 0) {
        CloseQuietly(fd_);
    }
}

std::size_t ReadFile::ReadSome(std::span<char> buf) {
    ssize_t got = Retrying([&] { return sys::calls.read(fd_, buf.data(), buf.size()); });
    if (got < 0) {
        throw IoError::FromErrno(errno);
    }
    return static_cast<std::size_t>(got);
}

void ReadFile::Rewind() {
    if (Retrying([&] { return sys::calls.lseek(fd_, 0, SEEK_SET); }) < 0) {
        throw IoError::FromErrno(errno);
    }
}

void ReadFile::Close() {
    int fd = fd_;
    fd_ = -1;
    if (CloseDescriptor(fd) != 0) {
        throw IoError::FromErrno(errno);
    }
}

AppendFile::AppendFile(const std::string& path) : path_(path) {
    struct stat st {};
    fd_ = OpenLocked(path, O_RDWR | O_APPEND, F_WRLCK, st);
    sizeAtOpen_ = st.st_size;
    device_ = st.st_dev;
    inode_ = st.st_ino;
    buffer_.reserve(WriteBufferSize);
}

AppendFile::~AppendFile() {
    Abandon();
}

void AppendFile::Write(std::string_view bytes) {
    if (buffer_.size() + bytes.size() > WriteBufferSize) {
        Flush();
        if (bytes.size() >= WriteBufferSize) {
            WriteOut(bytes);
            return;
        }
    }
    buffer_.append(bytes);
}

void AppendFile::Flush() {
    std::string_view pending = buffer_;
    WriteOut(pending);
    buffer_.clear();
}

void AppendFile::WriteOut(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t put = Retrying([&] { return sys::calls.write(fd_, bytes.data(), bytes.size()); });
        if (put < 0) {
            Fail(errno);
        }
        if (put == 0) {
            Fail(EIO);  // a regular file never takes nothing; do not spin on it
        }
        written_ += put;
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
}

void AppendFile::Fail(int errnum) {
    Abandon();
    throw IoError::FromErrno(errnum);
}

void AppendFile::Commit() {
    Flush();
    if (Retrying([&] { return sys::calls.fsync(fd_); }) != 0) {
        Fail(errno);
    }
    int fd = fd_;
    fd_ = -1;
    if (CloseDescriptor(fd) != 0) {
        int errnum = errno;
        // The descriptor is gone either way, so the cut goes through the path.
        CutBackByPath();
        throw IoError::FromErrno(errnum);
    }
}

void AppendFile::Abandon() noexcept {
    buffer_.clear();
    if (fd_ < 0) {
        return;
    }
    int saved = errno;
    // The lock keeps out only writers that lock too: cut nothing unless the
    // file grew by exactly what this open wrote.
    if (written_ > 0 && SizeOf(fd_) == sizeAtOpen_ + written_) {
        Retrying([&] { return sys::calls.ftruncate(fd_, sizeAtOpen_); });
        Retrying([&] { return sys::calls.fsync(fd_); });
    }
    CloseDescriptor(fd_);
    fd_ = -1;
    errno = saved;
}

void AppendFile::CutBackByPath() noexcept {
    if (written_ == 0) {
        return;
    }
    int saved = errno;
    int fd = Retrying([&] { return sys::calls.open(path_.c_str(), O_WRONLY); });
    if (fd >= 0) {
        struct stat st {};
        // Cut only the same file, grown by exactly what this open wrote, and
        // only while no one else holds it: never someone else's bytes.
        bool ours = Retrying([&] { return sys::calls.lock(fd, F_WRLCK); }) == 0 &&
                    Retrying([&] { return sys::calls.fstat(fd, &st); }) == 0 &&
                    static_cast<std::uint64_t>(st.st_dev) == device_ &&
                    static_cast<std::uint64_t>(st.st_ino) == inode_ &&
                    st.st_size == sizeAtOpen_ + written_;
        if (ours && Retrying([&] { return sys::calls.ftruncate(fd, sizeAtOpen_); }) == 0) {
            Retrying([&] { return sys::calls.fsync(fd); });
        }
        CloseDescriptor(fd);
    }
    errno = saved;
}

}  // namespace woordreeks
