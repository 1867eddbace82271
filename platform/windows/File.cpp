// SPDX-License-Identifier: GPL-3.0-or-later
// The file primitives on Windows: handles, the share mode of the open as its
// lock, and the last error passed on by LastError.

#include "platform/FileBackend.h"

#include "platform/IoError.h"
#include "platform/windows/Calls.h"
#include "platform/windows/Native.h"

#include <algorithm>
#include <limits>

namespace woordreeks::backend {
namespace {

using win32::calls;
using win32::Handle;
using win32::LastError;
using win32::Native;

std::uint64_t FileIdOf(const BY_HANDLE_FILE_INFORMATION& info) {
    return (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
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

// A conflicting open, here or in another program, is the system's own
// sharing violation. A folder is refused by CreateFileW itself; a device, a
// pipe or a console is refused here, before it is read.
OpenedFile OpenExisting(const std::string& path, LockUse use) {
    HANDLE handle =
        calls.createFile(win32::Wide(path).c_str(), win32::AccessFor(use), win32::ProgramShare,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        throw LastError();
    }
    auto fail = [handle](IoError error) {
        calls.closeHandle(handle);
        return error;
    };
    // FILE_TYPE_UNKNOWN is also what a failing GetFileType returns; only the
    // last error tells that from a handle of no known type.
    ::SetLastError(NO_ERROR);
    const DWORD type = calls.getFileType(handle);
    if (type == FILE_TYPE_UNKNOWN && ::GetLastError() != NO_ERROR) {
        throw fail(LastError());
    }
    if (type != FILE_TYPE_DISK) {
        throw fail(IoError(io_code::AccessDenied));
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!calls.getFileInformationByHandle(handle, &info)) {
        throw fail(LastError());
    }
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        throw fail(IoError(io_code::AccessDenied));
    }
    LARGE_INTEGER size{};
    if (!calls.getFileSizeEx(handle, &size)) {
        throw fail(LastError());
    }
    return {Native(handle), {info.dwVolumeSerialNumber, FileIdOf(info)}, size.QuadPart};
}

std::size_t Read(NativeFile file, std::span<char> buf) {
    DWORD got = 0;
    if (!calls.readFile(Handle(file), buf.data(), Piece(buf.size()), &got, nullptr)) {
        if (::GetLastError() == ERROR_HANDLE_EOF) {
            return 0;
        }
        throw LastError();
    }
    return got;
}

std::size_t ReadAt(NativeFile file, std::int64_t offset, std::span<char> buf) {
    OVERLAPPED at = At(offset);
    DWORD got = 0;
    if (!calls.readFile(Handle(file), buf.data(), Piece(buf.size()), &got, &at)) {
        throw LastError();
    }
    return got;
}

// Both halves of the offset all ones: the end of the file as the system
// knows it at the write, as an open for FILE_APPEND_DATA alone would write
// (the open keeps the rest of GENERIC_WRITE, which a truncation needs).
std::size_t WriteAtEnd(NativeFile file, std::string_view bytes) {
    OVERLAPPED atEnd{};
    atEnd.Offset = 0xFFFFFFFF;
    atEnd.OffsetHigh = 0xFFFFFFFF;
    DWORD put = 0;
    if (!calls.writeFile(Handle(file), bytes.data(), Piece(bytes.size()), &put, &atEnd)) {
        throw LastError();
    }
    return put;
}

// A write through a handle opened for synchronous access leaves the file
// pointer right after the bytes it wrote, at the offset it was given or not.
std::int64_t Position(NativeFile file) {
    LARGE_INTEGER at{};
    if (!calls.setFilePointerEx(Handle(file), LARGE_INTEGER{}, &at, FILE_CURRENT)) {
        throw LastError();
    }
    return at.QuadPart;
}

void Rewind(NativeFile file) {
    if (!calls.setFilePointerEx(Handle(file), LARGE_INTEGER{}, nullptr, FILE_BEGIN)) {
        throw LastError();
    }
}

void Sync(NativeFile file) {
    if (!calls.flushFileBuffers(Handle(file))) {
        throw LastError();
    }
}

void Truncate(NativeFile file, std::int64_t size) {
    LARGE_INTEGER position{};
    position.QuadPart = size;
    if (!calls.setFilePointerEx(Handle(file), position, nullptr, FILE_BEGIN) ||
        !calls.setEndOfFile(Handle(file))) {
        throw LastError();
    }
}

std::int64_t Size(NativeFile file) {
    LARGE_INTEGER size{};
    if (!calls.getFileSizeEx(Handle(file), &size)) {
        throw LastError();
    }
    return size.QuadPart;
}

void Close(NativeFile file) {
    if (!calls.closeHandle(Handle(file))) {
        throw LastError();
    }
}

void CloseQuietly(NativeFile file) noexcept {
    calls.closeHandle(Handle(file));
}

bool Exists(const std::string& path) {
    return calls.getFileAttributes(win32::Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// GetFileAttributesW looks at a symbolic link itself, not where it leads.
bool NameTaken(const std::string& path) {
    if (calls.getFileAttributes(win32::Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES) {
        return true;
    }
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) {
        return false;
    }
    throw LastError();
}

// The program's share mode leaves out FILE_SHARE_DELETE, so while the file
// is open no other program can rename it, rename another over it or remove
// it: the name cannot have moved.
bool StillAtPath(NativeFile, const FileIdentity&, const std::string&) {
    return true;
}

}  // namespace woordreeks::backend
