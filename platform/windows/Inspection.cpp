// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Inspection.h"

#include "platform/IoError.h"

#include "platform/windows/Calls.h"
#include "platform/windows/Native.h"

#include <algorithm>
#include <limits>

namespace woordreeks {
namespace {

using win32::Handle;
using win32::LastError;
using win32::Native;

// Every kind of sharing: while a look holds the file, any open the program
// or anyone else makes goes through as if the look were not there.
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The access the program's own open asks for each use; its share mode is
// always FILE_SHARE_READ.
DWORD ProgramAccess(LockUse use) {
    return use == LockUse::Reading ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
}

// What an open handle is, links followed: only a disk file that is no folder
// is one the program can read.
FileKind KindOf(HANDLE handle) {
    if (win32::calls.getFileType(handle) != FILE_TYPE_DISK) {
        return FileKind::Other;  // a device such as NUL, a pipe or a console
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (win32::calls.getFileInformationByHandle(handle, &info) &&
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return FileKind::Folder;
    }
    return FileKind::Regular;
}

}  // namespace

InspectedFile::InspectedFile(const std::string& path) : path_(path) {
    const std::wstring wide = win32::Wide(path);
    HANDLE handle = win32::calls.createFile(wide.c_str(), GENERIC_READ, ShareAll, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        IoError error = LastError();
        if (error.Code() != io_code::AccessDenied) {
            throw error;
        }
        // A folder refuses an open for reading, as the program's own open is
        // refused: say what it is rather than why. Only the backup flag opens
        // a folder, and with no access asked it reads nothing and holds up no
        // one.
        HANDLE folder = win32::calls.createFile(wide.c_str(), 0, ShareAll, nullptr, OPEN_EXISTING,
                                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (folder == INVALID_HANDLE_VALUE) {
            throw error;
        }
        const FileKind kind = KindOf(folder);
        win32::calls.closeHandle(folder);
        if (kind == FileKind::Regular) {
            throw error;  // a file this user may not read
        }
        kind_ = kind;
        return;
    }
    kind_ = KindOf(handle);
    if (kind_ != FileKind::Regular) {
        win32::calls.closeHandle(handle);
        return;
    }
    LARGE_INTEGER size{};
    if (!win32::calls.getFileSizeEx(handle, &size)) {
        IoError error = LastError();
        win32::calls.closeHandle(handle);
        throw error;
    }
    file_ = Native(handle);
    size_ = size.QuadPart;
}

InspectedFile::~InspectedFile() {
    if (file_ != NoFile) {
        win32::calls.closeHandle(Handle(file_));  // read only: a failing close loses nothing
    }
}

std::size_t InspectedFile::ReadSome(std::span<char> buf) {
    if (file_ == NoFile) {
        return 0;
    }
    const auto want =
        static_cast<DWORD>(std::min<std::size_t>(buf.size(), std::numeric_limits<DWORD>::max()));
    DWORD got = 0;
    if (!win32::calls.readFile(Handle(file_), buf.data(), want, &got, nullptr)) {
        if (::GetLastError() == ERROR_HANDLE_EOF) {
            return 0;
        }
        throw LastError();
    }
    return got;
}

void InspectedFile::Rewind() {
    if (file_ != NoFile &&
        !win32::calls.setFilePointerEx(Handle(file_), LARGE_INTEGER{}, nullptr, FILE_BEGIN)) {
        throw LastError();
    }
}

bool InspectedFile::LockedAgainst(LockUse use) const {
    if (file_ == NoFile) {
        return false;
    }
    // Windows keeps no list of who holds a file in which way that could be
    // asked: the program's own open, by the path as the program opens it,
    // made and dropped at once, is the answer. This look's own handle shares
    // everything and so is never what refuses it.
    HANDLE probe =
        win32::calls.createFile(win32::Wide(path_).c_str(), ProgramAccess(use), FILE_SHARE_READ,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        win32::calls.closeHandle(probe);
        return false;
    }
    switch (::GetLastError()) {
        case ERROR_SHARING_VIOLATION:
            return true;
        case ERROR_ACCESS_DENIED:
            // No right to write: that is MayWrite's finding, and it hides
            // whether anyone holds the file.
            return false;
        default:
            throw LastError();
    }
}

bool MayWrite(const std::string& path) {
    const std::wstring wide = win32::Wide(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        return false;
    }
    // The rights that an access list grants or denies, and a write-protected
    // disk, show only in an open for writing. It shares everything, so it
    // keeps out no other open, and it writes nothing.
    HANDLE handle = win32::calls.createFile(wide.c_str(), GENERIC_WRITE, ShareAll, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        win32::calls.closeHandle(handle);
        return true;
    }
    const DWORD error = ::GetLastError();
    // Anything else, such as a sharing violation, says nothing about rights.
    return error != ERROR_ACCESS_DENIED && error != ERROR_WRITE_PROTECT;
}

FolderState LookAtFolder(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(win32::Wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        switch (::GetLastError()) {
            case ERROR_FILE_NOT_FOUND:
            case ERROR_PATH_NOT_FOUND:
            case ERROR_INVALID_NAME:
            case ERROR_BAD_NETPATH:
                return FolderState::Missing;
            case ERROR_DIRECTORY:
                return FolderState::NotAFolder;
            default:
                return FolderState::Unreachable;
        }
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FolderState::Folder
                                                        : FolderState::NotAFolder;
}

}  // namespace woordreeks
