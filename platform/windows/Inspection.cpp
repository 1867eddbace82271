// SPDX-License-Identifier: GPL-3.0-or-later
// The inspection's own calls on Windows: the inspection open, the probe for
// the program's share mode, and the attribute queries by path.

#include "platform/Inspection.h"

#include "platform/FileBackend.h"
#include "platform/IoError.h"
#include "platform/windows/Calls.h"
#include "platform/windows/Native.h"

namespace woordreeks {
namespace {

using win32::calls;
using win32::LastError;
using win32::Native;

// Every kind of sharing: while an inspection open holds the file, any open
// the program or anyone else makes goes through as if it were not there.
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// What an open handle is, links followed: only a disk file that is no folder
// is one the program can read.
FileKind KindOf(HANDLE handle) {
    if (calls.getFileType(handle) != FILE_TYPE_DISK) {
        return FileKind::Other;  // a device such as NUL, a pipe or a console
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (calls.getFileInformationByHandle(handle, &info) &&
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return FileKind::Folder;
    }
    return FileKind::Regular;
}

}  // namespace

namespace backend {

InspectionOpen OpenForInspection(const std::string& path) {
    const std::wstring wide = win32::Wide(path);
    HANDLE handle = calls.createFile(wide.c_str(), GENERIC_READ, ShareAll, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        IoError error = LastError();
        if (error.Code() != io_code::AccessDenied) {
            throw error;
        }
        // A folder refuses an open for reading, as the save's open is
        // refused: say what it is rather than why. Only the backup flag opens
        // a folder, and with no access asked it reads nothing and holds up no
        // one.
        HANDLE folder = calls.createFile(wide.c_str(), 0, ShareAll, nullptr, OPEN_EXISTING,
                                         FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (folder == INVALID_HANDLE_VALUE) {
            throw error;
        }
        const FileKind kind = KindOf(folder);
        calls.closeHandle(folder);
        if (kind == FileKind::Regular) {
            throw error;  // a file this user may not read
        }
        return {NoFile, kind, 0};
    }
    const FileKind kind = KindOf(handle);
    if (kind != FileKind::Regular) {
        calls.closeHandle(handle);
        return {NoFile, kind, 0};
    }
    LARGE_INTEGER size{};
    if (!calls.getFileSizeEx(handle, &size)) {
        IoError error = LastError();
        calls.closeHandle(handle);
        throw error;
    }
    return {Native(handle), FileKind::Regular, size.QuadPart};
}

}  // namespace backend

bool InspectedFile::LockedAgainst(LockUse use) const {
    if (file_ == NoFile) {
        return false;
    }
    // Windows keeps no list of who holds a file in which way that could be
    // asked: the save's open, by the path as the program opens it,
    // made and closed at once, is the answer. The inspection's own handle shares
    // everything and so is never what refuses it.
    HANDLE probe =
        calls.createFile(win32::Wide(path_).c_str(), win32::AccessFor(use), win32::ProgramShare,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        calls.closeHandle(probe);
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
    const DWORD attributes = calls.getFileAttributes(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        return false;
    }
    // The rights that an access list grants or denies, and a write-protected
    // disk, show only in an open for writing. It shares everything, so it
    // keeps out no other open, and it writes nothing.
    HANDLE handle = calls.createFile(wide.c_str(), GENERIC_WRITE, ShareAll, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        calls.closeHandle(handle);
        return true;
    }
    const DWORD error = ::GetLastError();
    // Anything else, such as a sharing violation, says nothing about rights.
    return error != ERROR_ACCESS_DENIED && error != ERROR_WRITE_PROTECT;
}

bool StandsAt(const std::string& path) {
    if (calls.getFileAttributes(win32::Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES) {
        return true;
    }
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
        return false;
    }
    throw LastError();
}

FolderState ProbeFolder(const std::string& path) {
    const DWORD attributes = calls.getFileAttributes(win32::Wide(path).c_str());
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

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    const HANDLE search =
        calls.findFirstFileEx(win32::Wide(folder + "\\*").c_str(), FindExInfoBasic, &found,
                              FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        // Only a drive's root has no "." and "..": empty, it has nothing at all.
        if (::GetLastError() == ERROR_FILE_NOT_FOUND) {
            return names;
        }
        throw LastError();
    }
    do {
        const std::string name = win32::Utf8(found.cFileName);
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    } while (calls.findNextFile(search, &found));
    const IoError error = LastError();
    const bool ended = ::GetLastError() == ERROR_NO_MORE_FILES;
    calls.findClose(search);
    if (!ended) {
        throw error;
    }
    return names;
}

}  // namespace woordreeks
