// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the program's opens, written once over each backend's
// primitives: what counts as held by another program, what a read returns,
// and how an append stays all or nothing.

#include "platform/File.h"

#include "platform/FileBackend.h"
#include "platform/IoError.h"
#include "platform/OfficeLockFile.h"

#include <algorithm>
#include <utility>

namespace woordreeks {
namespace {

// Closes a handle, without a word, when the scope is left with it still held.
class QuietCloser {
  public:
    explicit QuietCloser(NativeFile file) : file_(file) {}
    ~QuietCloser() { backend::CloseQuietly(file_); }
    QuietCloser(const QuietCloser&) = delete;
    QuietCloser& operator=(const QuietCloser&) = delete;

  private:
    NativeFile file_;
};

// Truncates file to size and makes that reach the disk; nothing reaches the
// caller when it fails: a truncation is only ever the roll-back of an earlier
// failure, which stays the one reported.
void TruncateQuietly(NativeFile file, std::int64_t size) noexcept {
    try {
        backend::Truncate(file, size);
        backend::Sync(file);
    } catch (const IoError&) {
    }
}

// Every open of the program: the backend's, with its lock or share mode, and
// then the office programs' lock files beside the file. A spreadsheet that
// shows a document holds no lock on it by then (LibreOffice on Linux loses
// its own at once), or keeps no handle open on it at all: its lock file is
// the sign, and it will save its own copy over the file. Asked once our own
// lock is held, so that a spreadsheet opening it after this probe finds the
// file locked.
backend::OpenedFile OpenForUse(const std::string& path, LockUse use) {
    const backend::OpenedFile opened = backend::OpenExisting(path, use);
    if (HasOfficeLockFile(path)) {
        backend::CloseQuietly(opened.file);
        throw IoError(io_code::SharingViolation);
    }
    return opened;
}

// Reads the bytes that a file of size held at the open, from offset on,
// into buf; returns how many, fewer than asked only where size ends them.
std::size_t ReadHeldBytes(NativeFile file, std::int64_t size, std::int64_t offset,
                          std::span<char> buf) {
    const std::int64_t end = std::max(size, offset);
    const auto wanted = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(buf.size()), end - offset));
    std::size_t done = 0;
    while (done < wanted) {
        const std::size_t got = backend::ReadAt(file, offset + static_cast<std::int64_t>(done),
                                                buf.subspan(done, wanted - done));
        // Short of what the lock or the share mode keeps in place: the file
        // was truncated by a program that takes no lock.
        if (got == 0) {
            throw IoError(io_code::DeviceError);
        }
        done += got;
    }
    return done;
}

}  // namespace

bool NameExists(const std::string& path) {
    return backend::NameTaken(path);
}

ReadFile::ReadFile(const std::string& path) {
    const backend::OpenedFile opened = OpenForUse(path, LockUse::Reading);
    file_ = opened.file;
    sizeAtOpen_ = opened.size;
}

ReadFile::~ReadFile() {
    if (file_ != NoFile) {
        backend::CloseQuietly(file_);
    }
}

std::size_t ReadFile::ReadSome(std::span<char> buf) {
    return backend::Read(file_, buf);
}

std::size_t ReadFile::ReadAt(std::int64_t offset, std::span<char> buf) {
    return ReadHeldBytes(file_, sizeAtOpen_, offset, buf);
}

void ReadFile::Rewind() {
    backend::Rewind(file_);
}

void ReadFile::Close() {
    backend::Close(std::exchange(file_, NoFile));
}

AppendFile::AppendFile(const std::string& path) : path_(path) {
    const backend::OpenedFile opened = OpenForUse(path, LockUse::Appending);
    file_ = opened.file;
    sizeAtOpen_ = opened.size;
    start_ = opened.size;
    end_ = opened.size;
    volume_ = opened.identity.volume;
    fileId_ = opened.identity.fileId;
}

AppendFile::~AppendFile() {
    RollBackAndClose();
}

void AppendFile::Write(std::string_view bytes) {
    // The buffer grows as it is filled: most appends are a line of a few
    // dozen bytes, and the limit is there for the longest.
    if (buffer_.size() + bytes.size() > WholeWriteLimit) {
        Flush();
        if (bytes.size() >= WholeWriteLimit) {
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
        std::size_t put = 0;
        try {
            put = backend::WriteAtEnd(file_, bytes);
        } catch (const IoError&) {
            RollBackAndClose();
            throw;
        }
        // A regular file never takes nothing; do not spin on it.
        if (put == 0) {
            RollBackAndClose();
            throw IoError(io_code::DeviceError);
        }
        // Until the system says where the bytes went, they are taken to
        // follow the last ones, as they do while the lock keeps others out:
        // so a failure to ask still rolls them back.
        std::int64_t end = end_ + static_cast<std::int64_t>(put);
        try {
            end = backend::Position(file_);
        } catch (const IoError&) {
            NoteWrite(put, end);
            RollBackAndClose();
            throw;
        }
        NoteWrite(put, end);
        bytes.remove_prefix(put);
    }
}

void AppendFile::NoteWrite(std::size_t put, std::int64_t end) noexcept {
    const std::int64_t start = end - static_cast<std::int64_t>(put);
    if (written_ == 0) {
        start_ = start;
        oneRun_ = true;
    } else if (start != end_) {
        oneRun_ = false;
    }
    end_ = end;
    written_ += static_cast<std::int64_t>(put);
}

std::size_t AppendFile::ReadAt(std::int64_t offset, std::span<char> buf) {
    try {
        return ReadHeldBytes(file_, sizeAtOpen_, offset, buf);
    } catch (const IoError&) {
        RollBackAndClose();
        throw;
    }
}

void AppendFile::Sync() {
    Flush();
    try {
        backend::Sync(file_);
    } catch (const IoError&) {
        RollBackAndClose();
        throw;
    }
}

void AppendFile::Keep() noexcept {
    written_ = 0;
}

void AppendFile::CheckStillAtPath() {
    bool same = false;
    try {
        same = backend::StillAtPath(file_, backend::FileIdentity{volume_, fileId_}, path_);
    } catch (const IoError&) {
        RollBackAndClose();
        throw;
    }
    // What was written went into a file that nobody will find under this
    // name: the save has to be made again, into the file that is there now.
    if (!same) {
        RollBackAndClose();
        throw IoError(io_code::FileNotFound);
    }
}

void AppendFile::Close() {
    Flush();
    try {
        backend::Close(std::exchange(file_, NoFile));
    } catch (const IoError&) {
        // The handle is gone either way, so the truncation goes through the path.
        RollBackByPath();
        throw;
    }
}

void AppendFile::Commit() {
    Sync();
    CheckStillAtPath();
    Close();
}

bool AppendFile::EndsWithOwnBytes(std::int64_t size) const noexcept {
    return written_ > 0 && oneRun_ && size == end_;
}

void AppendFile::RollBackAndClose() noexcept {
    buffer_.clear();
    if (file_ == NoFile) {
        return;
    }
    const NativeFile file = std::exchange(file_, NoFile);
    QuietCloser closer(file);
    // Another writer that takes no lock may have appended meanwhile: truncate
    // nothing unless the file still ends with exactly what this open wrote.
    try {
        if (written_ > 0 && EndsWithOwnBytes(backend::Size(file))) {
            TruncateQuietly(file, start_);
        }
    } catch (const IoError&) {
    }
}

void AppendFile::RollBackByPath() noexcept {
    if (written_ == 0) {
        return;
    }
    // Only the same file, ending with exactly what was written, and only
    // while nobody else holds it: so never someone else's bytes.
    try {
        const backend::OpenedFile again = OpenForUse(path_, LockUse::Appending);
        QuietCloser closer(again.file);
        if (again.identity == backend::FileIdentity{volume_, fileId_} &&
            EndsWithOwnBytes(again.size)) {
            TruncateQuietly(again.file, start_);
        }
    } catch (const IoError&) {
        // Held by someone else, or gone: then it is not ours to truncate.
    }
}

}  // namespace woordreeks
