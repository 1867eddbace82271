// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SysFault.h"

#include "platform/windows/Calls.h"
#include "platform/windows/Win32.h"
#include "support/SysFaultSeam.h"

#include <map>
#include <optional>
#include <string>

namespace woordreeks::testing::sys_fault {
namespace {

using Call = SysFault::Call;

std::map<HANDLE, std::string> pathOfHandle;

std::string PathOf(HANDLE handle) {
    auto it = pathOfHandle.find(handle);
    return it == pathOfHandle.end() ? std::string() : it->second;
}

// Fails a call as failure says: runs what happens meanwhile, then sets the
// thread's last error, as a failing Windows call leaves it.
void Fail(const Failure& failure) {
    if (failure.meanwhile) {
        failure.meanwhile();
    }
    ::SetLastError(static_cast<DWORD>(failure.error));
}

// Whether the call on this file is to fail; if so it has.
bool Fails(Call call, const std::string& path) {
    std::optional<Failure> failure = FailureFor(call, path);
    if (failure) {
        Fail(*failure);
    }
    return failure.has_value();
}

const win32::Calls& Real() {
    return win32::RealCalls();
}

HANDLE WINAPI FaultyCreateFile(LPCWSTR path, DWORD access, DWORD share,
                               LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags,
                               HANDLE templateFile) {
    const std::string narrow = win32::Utf8(path);
    if (Fails(Call::Open, narrow)) {
        return INVALID_HANDLE_VALUE;
    }
    HANDLE handle =
        Real().createFile(path, access, share, security, disposition, flags, templateFile);
    if (handle != INVALID_HANDLE_VALUE) {
        pathOfHandle[handle] = narrow;
    }
    return handle;
}
// ReadFile stands for two calls: at the file pointer, or at a given offset.
BOOL WINAPI FaultyReadFile(HANDLE file, LPVOID buf, DWORD count, LPDWORD got, LPOVERLAPPED at) {
    if (Fails(at == nullptr ? Call::Read : Call::Pread, PathOf(file))) {
        if (got != nullptr) {
            *got = 0;
        }
        return FALSE;
    }
    return Real().readFile(file, buf, count, got, at);
}
BOOL WINAPI FaultyWriteFile(HANDLE file, LPCVOID buf, DWORD count, LPDWORD put, LPOVERLAPPED at) {
    if (Fails(Call::Write, PathOf(file))) {
        if (put != nullptr) {
            *put = 0;
        }
        return FALSE;
    }
    return Real().writeFile(file, buf, count, put, at);
}
BOOL WINAPI FaultyFlushFileBuffers(HANDLE file) {
    return Fails(Call::Fsync, PathOf(file)) ? FALSE : Real().flushFileBuffers(file);
}
BOOL WINAPI FaultyCloseHandle(HANDLE file) {
    std::optional<Failure> failure = FailureFor(Call::Close, PathOf(file));
    pathOfHandle.erase(file);
    // The handle is closed even when the close is to report a failure, as a
    // close that fails after its work (a late write error) leaves it.
    const BOOL closed = Real().closeHandle(file);
    if (failure) {
        Fail(*failure);
        return FALSE;
    }
    return closed;
}
BOOL WINAPI FaultySetFilePointerEx(HANDLE file, LARGE_INTEGER distance, PLARGE_INTEGER newPosition,
                                   DWORD method) {
    return Fails(Call::Lseek, PathOf(file))
               ? FALSE
               : Real().setFilePointerEx(file, distance, newPosition, method);
}
BOOL WINAPI FaultySetEndOfFile(HANDLE file) {
    return Fails(Call::Ftruncate, PathOf(file)) ? FALSE : Real().setEndOfFile(file);
}
BOOL WINAPI FaultyGetFileSizeEx(HANDLE file, PLARGE_INTEGER size) {
    return Fails(Call::Fstat, PathOf(file)) ? FALSE : Real().getFileSizeEx(file, size);
}
DWORD WINAPI FaultyGetFileType(HANDLE file) {
    return Fails(Call::Fstat, PathOf(file)) ? FILE_TYPE_UNKNOWN : Real().getFileType(file);
}
BOOL WINAPI FaultyGetFileInformationByHandle(HANDLE file, LPBY_HANDLE_FILE_INFORMATION info) {
    return Fails(Call::Fstat, PathOf(file)) ? FALSE : Real().getFileInformationByHandle(file, info);
}

DWORD WINAPI FaultyGetFileAttributes(LPCWSTR path) {
    return Fails(Call::Stat, win32::Utf8(path)) ? INVALID_FILE_ATTRIBUTES
                                                : Real().getFileAttributes(path);
}
// A listing's calls are named by the folder listed, the pattern's "\\*" left off.
HANDLE WINAPI FaultyFindFirstFileEx(LPCWSTR pattern, FINDEX_INFO_LEVELS level, LPVOID found,
                                    FINDEX_SEARCH_OPS search, LPVOID filter, DWORD flags) {
    std::string folder = win32::Utf8(pattern);
    folder = folder.substr(0, folder.find_last_of("/\\"));
    if (Fails(Call::List, folder)) {
        return INVALID_HANDLE_VALUE;
    }
    HANDLE handle = Real().findFirstFileEx(pattern, level, found, search, filter, flags);
    if (handle != INVALID_HANDLE_VALUE) {
        pathOfHandle[handle] = folder;
    }
    return handle;
}
BOOL WINAPI FaultyFindNextFile(HANDLE handle, LPWIN32_FIND_DATAW found) {
    return Fails(Call::List, PathOf(handle)) ? FALSE : Real().findNextFile(handle, found);
}
BOOL WINAPI FaultyFindClose(HANDLE handle) {
    pathOfHandle.erase(handle);
    return Real().findClose(handle);
}

constexpr win32::Calls Faulty{
    .createFile = FaultyCreateFile,
    .readFile = FaultyReadFile,
    .writeFile = FaultyWriteFile,
    .flushFileBuffers = FaultyFlushFileBuffers,
    .closeHandle = FaultyCloseHandle,
    .setFilePointerEx = FaultySetFilePointerEx,
    .setEndOfFile = FaultySetEndOfFile,
    .getFileSizeEx = FaultyGetFileSizeEx,
    .getFileType = FaultyGetFileType,
    .getFileInformationByHandle = FaultyGetFileInformationByHandle,
    .getFileAttributes = FaultyGetFileAttributes,
    .findFirstFileEx = FaultyFindFirstFileEx,
    .findNextFile = FaultyFindNextFile,
    .findClose = FaultyFindClose,
};

}  // namespace

// The only places where the table in force changes.
void InstallSeam() {
    pathOfHandle.clear();
    win32::calls = Faulty;
}

void RemoveSeam() {
    win32::calls = win32::RealCalls();
    pathOfHandle.clear();
}

}  // namespace woordreeks::testing::sys_fault
