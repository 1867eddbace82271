// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/File.h"

#include "platform/IoError.h"

#include "platform/windows/Calls.h"
#include "platform/windows/Native.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace woordreeks {
namespace {

using win32::Handle;
using win32::LastError;
using win32::Native;

// Closes a handle that is being given up after an earlier failure, keeping
// that failure's number.
void CloseQuietly(HANDLE handle) noexcept {
    const DWORD saved = ::GetLastError();
    win32::calls.closeHandle(handle);
    ::SetLastError(saved);
}

std::int64_t SizeOf(HANDLE handle) noexcept {
    LARGE_INTEGER size{};
    return win32::calls.getFileSizeEx(handle, &size) ? size.QuadPart : -1;
}

// Opens an existing regular file. Others may read it while it is open, and
// nobody may write it: a conflicting open, here or in another program, is
// the system's own sharing violation. A folder is refused by CreateFileW
// itself; a device, a pipe or a console is refused here, before it is read.
HANDLE OpenShared(const std::string& path, DWORD access, BY_HANDLE_FILE_INFORMATION& info) {
    HANDLE handle = win32::calls.createFile(win32::Wide(path).c_str(), access, FILE_SHARE_READ,
                                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        throw LastError();
    }
    // FILE_TYPE_UNKNOWN is also what a failing GetFileType gives; only the
    // last error tells that from a handle of no known type.
    ::SetLastError(NO_ERROR);
    const DWORD type = win32::calls.getFileType(handle);
    if (type == FILE_TYPE_UNKNOWN && ::GetLastError() != NO_ERROR) {
        IoError error = LastError();
        CloseQuietly(handle);
        throw error;
    }
    if (type != FILE_TYPE_DISK) {
        CloseQuietly(handle);
        throw IoError(io_code::AccessDenied);
    }
    if (!win32::calls.getFileInformationByHandle(handle, &info)) {
        IoError error = LastError();
        CloseQuietly(handle);
        throw error;
    }
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        CloseQuietly(handle);
        throw IoError(io_code::AccessDenied);
    }
    return handle;
}

// Cuts a file to size and makes that reach the disk; false when it could not.
bool CutTo(HANDLE handle, std::int64_t size) noexcept {
    LARGE_INTEGER position{};
    position.QuadPart = size;
    return win32::calls.setFilePointerEx(handle, position, nullptr, FILE_BEGIN) &&
           win32::calls.setEndOfFile(handle) && win32::calls.flushFileBuffers(handle);
}

std::uint64_t FileIdOf(const BY_HANDLE_FILE_INFORMATION& info) {
    return (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
}

// Cuts a file whose handle is already gone back to its old size, through its
// path: only the same file, grown by exactly what was written, so never
// someone else's bytes.
void CutBackByPath(const std::string& path, std::uint64_t volume, std::uint64_t fileId,
                   std::int64_t sizeAtOpen, std::int64_t written) noexcept {
    if (written == 0) {
        return;
    }
    const DWORD saved = ::GetLastError();
    try {
        BY_HANDLE_FILE_INFORMATION info{};
        HANDLE handle = OpenShared(path, GENERIC_READ | GENERIC_WRITE, info);
        if (info.dwVolumeSerialNumber == volume && FileIdOf(info) == fileId &&
            SizeOf(handle) == sizeAtOpen + written) {
            CutTo(handle, sizeAtOpen);
        }
        win32::calls.closeHandle(handle);
    } catch (const IoError&) {
        // Held by someone else or gone: then it is not ours to cut.
    }
    ::SetLastError(saved);
}

// The largest piece one ReadFile or WriteFile call takes.
DWORD Piece(std::size_t size) {
    return static_cast<DWORD>(std::min<std::size_t>(size, std::numeric_limits<DWORD>::max()));
}

OVERLAPPED At(std::int64_t offset) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset) & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    return at;
}

}  // namespace

ReadFile::ReadFile(const std::string& path) {
    BY_HANDLE_FILE_INFORMATION info{};
    file_ = Native(OpenShared(path, GENERIC_READ, info));
}

ReadFile::~ReadFile() {
    if (file_ != NoFile) {
        CloseQuietly(Handle(file_));
    }
}

std::size_t ReadFile::ReadSome(std::span<char> buf) {
    DWORD got = 0;
    if (!win32::calls.readFile(Handle(file_), buf.data(), Piece(buf.size()), &got, nullptr)) {
        if (::GetLastError() == ERROR_HANDLE_EOF) {
            return 0;
        }
        throw LastError();
    }
    return got;
}

void ReadFile::Rewind() {
    if (!win32::calls.setFilePointerEx(Handle(file_), LARGE_INTEGER{}, nullptr, FILE_BEGIN)) {
        throw LastError();
    }
}

void ReadFile::Close() {
    if (!win32::calls.closeHandle(Handle(std::exchange(file_, NoFile)))) {
        throw LastError();
    }
}

AppendFile::AppendFile(const std::string& path) : path_(path) {
    BY_HANDLE_FILE_INFORMATION info{};
    HANDLE handle = OpenShared(path, GENERIC_READ | GENERIC_WRITE, info);
    sizeAtOpen_ = SizeOf(handle);
    if (sizeAtOpen_ < 0) {
        IoError error = LastError();
        CloseQuietly(handle);
        throw error;
    }
    file_ = Native(handle);
    volume_ = info.dwVolumeSerialNumber;
    fileId_ = FileIdOf(info);
}

void AppendFile::WriteOut(std::string_view bytes) {
    // Every write names its place: the end as this open leaves it. A read
    // back of the old bytes moves the file pointer, so the pointer is not
    // trusted for that.
    while (!bytes.empty()) {
        OVERLAPPED at = At(sizeAtOpen_ + written_);
        DWORD put = 0;
        const BOOL done =
            win32::calls.writeFile(Handle(file_), bytes.data(), Piece(bytes.size()), &put, &at);
        if (!done || put == 0) {
            // A disk file never takes nothing; do not spin on it.
            IoError error = done ? IoError(io_code::DeviceError) : LastError();
            Abandon();
            throw error;
        }
        written_ += put;
        bytes.remove_prefix(put);
    }
}

std::size_t AppendFile::ReadAt(std::int64_t offset, std::span<char> buf) {
    const std::int64_t end = std::max(sizeAtOpen_, offset);
    const auto wanted = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(buf.size()), end - offset));
    std::size_t done = 0;
    while (done < wanted) {
        OVERLAPPED at = At(offset + static_cast<std::int64_t>(done));
        DWORD got = 0;
        const BOOL read = win32::calls.readFile(Handle(file_), buf.data() + done,
                                                Piece(wanted - done), &got, &at);
        if (!read || got == 0) {
            // Short of what the sharing keeps in place: the file was cut.
            IoError error = read ? IoError(io_code::DeviceError) : LastError();
            Abandon();
            throw error;
        }
        done += got;
    }
    return done;
}

void AppendFile::Commit() {
    Flush();
    if (!win32::calls.flushFileBuffers(Handle(file_))) {
        IoError error = LastError();
        Abandon();
        throw error;
    }
    if (!win32::calls.closeHandle(Handle(std::exchange(file_, NoFile)))) {
        IoError error = LastError();
        CutBackByPath(path_, volume_, fileId_, sizeAtOpen_, written_);
        throw error;
    }
}

void AppendFile::Abandon() noexcept {
    buffer_.clear();
    if (file_ == NoFile) {
        return;
    }
    const DWORD saved = ::GetLastError();
    HANDLE handle = Handle(std::exchange(file_, NoFile));
    // Nobody else may write while the handle is open, but cut nothing unless
    // the file grew by exactly what this open wrote.
    if (written_ > 0 && SizeOf(handle) == sizeAtOpen_ + written_) {
        CutTo(handle, sizeAtOpen_);
    }
    win32::calls.closeHandle(handle);
    ::SetLastError(saved);
}

}  // namespace woordreeks
