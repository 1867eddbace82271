// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SysFault.h"

#include "platform/windows/Calls.h"
#include "platform/windows/Win32.h"
#include "support/SysFaultSeam.h"

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace woordreeks::testing::sys_fault {
namespace {

using Call = SysFault::Call;

std::map<HANDLE, std::string> pathOfHandle;

std::string PathOf(HANDLE handle) {
    auto it = pathOfHandle.find(handle);
    return it == pathOfHandle.end() ? std::string() : it->second;
}

// Makes the call (make() does it) as the rules say: as it is, or failed
// with their error (failed is then what it returns, and the thread's last
// error the rule's, as a failing Windows call leaves it), or followed by
// what happens meanwhile, the call's own last error kept.
template <typename Make, typename Result>
auto Through(Call call, const std::string& path, Result failed, Make&& make) {
    std::optional<Failure> failure = FailureFor(call, path);
    if (!failure) {
        return make();
    }
    if (failure->when == SysFault::When::After) {
        auto result = make();
        const DWORD error = ::GetLastError();
        if (failure->meanwhile) {
            failure->meanwhile();
        }
        ::SetLastError(error);
        return result;
    }
    if (failure->meanwhile) {
        failure->meanwhile();
    }
    ::SetLastError(static_cast<DWORD>(failure->error));
    return static_cast<decltype(make())>(failed);
}

const win32::Calls& Real() {
    return win32::RealCalls();
}

HANDLE WINAPI FaultyCreateFile(LPCWSTR path, DWORD access, DWORD share,
                               LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags,
                               HANDLE templateFile) {
    const std::string narrow = win32::Utf8(path);
    return Through(Call::Open, narrow, INVALID_HANDLE_VALUE, [&] {
        HANDLE handle =
            Real().createFile(path, access, share, security, disposition, flags, templateFile);
        if (handle != INVALID_HANDLE_VALUE) {
            pathOfHandle[handle] = narrow;
        }
        return handle;
    });
}
// ReadFile stands for two calls: at the file pointer, or at a given offset.
BOOL WINAPI FaultyReadFile(HANDLE file, LPVOID buf, DWORD count, LPDWORD got, LPOVERLAPPED at) {
    if (got != nullptr) {
        *got = 0;
    }
    return Through(at == nullptr ? Call::Read : Call::Pread, PathOf(file), FALSE,
                   [&] { return Real().readFile(file, buf, count, got, at); });
}
BOOL WINAPI FaultyWriteFile(HANDLE file, LPCVOID buf, DWORD count, LPDWORD put, LPOVERLAPPED at) {
    if (put != nullptr) {
        *put = 0;
    }
    return Through(Call::Write, PathOf(file), FALSE,
                   [&] { return Real().writeFile(file, buf, count, put, at); });
}
BOOL WINAPI FaultyFlushFileBuffers(HANDLE file) {
    return Through(Call::Fsync, PathOf(file), FALSE, [&] { return Real().flushFileBuffers(file); });
}
BOOL WINAPI FaultyCloseHandle(HANDLE file) {
    std::optional<Failure> failure = FailureFor(Call::Close, PathOf(file));
    pathOfHandle.erase(file);
    // The handle is closed even when the close is to report a failure, as a
    // close that fails after its work (a late write error) leaves it.
    const BOOL closed = Real().closeHandle(file);
    const DWORD error = ::GetLastError();
    if (failure && failure->meanwhile) {
        failure->meanwhile();
    }
    if (failure && failure->when == SysFault::When::Instead) {
        ::SetLastError(static_cast<DWORD>(failure->error));
        return FALSE;
    }
    ::SetLastError(error);
    return closed;
}
BOOL WINAPI FaultySetFilePointerEx(HANDLE file, LARGE_INTEGER distance, PLARGE_INTEGER newPosition,
                                   DWORD method) {
    return Through(Call::Lseek, PathOf(file), FALSE,
                   [&] { return Real().setFilePointerEx(file, distance, newPosition, method); });
}
BOOL WINAPI FaultySetEndOfFile(HANDLE file) {
    return Through(Call::Ftruncate, PathOf(file), FALSE, [&] { return Real().setEndOfFile(file); });
}
BOOL WINAPI FaultyGetFileSizeEx(HANDLE file, PLARGE_INTEGER size) {
    return Through(Call::Fstat, PathOf(file), FALSE,
                   [&] { return Real().getFileSizeEx(file, size); });
}
DWORD WINAPI FaultyGetFileType(HANDLE file) {
    return Through(Call::Fstat, PathOf(file), FILE_TYPE_UNKNOWN,
                   [&] { return Real().getFileType(file); });
}
BOOL WINAPI FaultyGetFileInformationByHandle(HANDLE file, LPBY_HANDLE_FILE_INFORMATION info) {
    return Through(Call::Fstat, PathOf(file), FALSE,
                   [&] { return Real().getFileInformationByHandle(file, info); });
}

DWORD WINAPI FaultyGetFileAttributes(LPCWSTR path) {
    return Through(Call::Stat, win32::Utf8(path), INVALID_FILE_ATTRIBUTES,
                   [&] { return Real().getFileAttributes(path); });
}
// A listing's calls are named by the folder listed, the pattern's "\\*" left off.
HANDLE WINAPI FaultyFindFirstFileEx(LPCWSTR pattern, FINDEX_INFO_LEVELS level, LPVOID found,
                                    FINDEX_SEARCH_OPS search, LPVOID filter, DWORD flags) {
    std::string folder = win32::Utf8(pattern);
    folder = folder.substr(0, folder.find_last_of("/\\"));
    return Through(Call::List, folder, INVALID_HANDLE_VALUE, [&] {
        HANDLE handle = Real().findFirstFileEx(pattern, level, found, search, filter, flags);
        if (handle != INVALID_HANDLE_VALUE) {
            pathOfHandle[handle] = folder;
        }
        return handle;
    });
}
BOOL WINAPI FaultyFindNextFile(HANDLE handle, LPWIN32_FIND_DATAW found) {
    return Through(Call::List, PathOf(handle), FALSE,
                   [&] { return Real().findNextFile(handle, found); });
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

namespace woordreeks::testing {

void AppendAsUnlockedWriter(const std::string& path, std::string_view bytes) {
    using sys_fault::FileNameOf;
    HANDLE handle = INVALID_HANDLE_VALUE;
    for (const auto& [open, openPath] : sys_fault::pathOfHandle) {
        if (FileNameOf(openPath) == FileNameOf(path) &&
            ::DuplicateHandle(::GetCurrentProcess(), open, ::GetCurrentProcess(), &handle, 0, FALSE,
                              DUPLICATE_SAME_ACCESS)) {
            break;
        }
    }
    if (handle == INVALID_HANDLE_VALUE) {
        handle = ::CreateFileW(win32::Wide(path).c_str(), FILE_APPEND_DATA,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    // A duplicate shares the file pointer with the file layer's handle,
    // where another program's open would have its own: it is put back after
    // the write, at the end of the file as the system knows it.
    LARGE_INTEGER pointer{};
    OVERLAPPED atEnd{};
    atEnd.Offset = 0xFFFFFFFF;
    atEnd.OffsetHigh = 0xFFFFFFFF;
    DWORD put = 0;
    const bool written =
        handle != INVALID_HANDLE_VALUE &&
        ::SetFilePointerEx(handle, LARGE_INTEGER{}, &pointer, FILE_CURRENT) &&
        ::WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &put, &atEnd) &&
        put == bytes.size() && ::SetFilePointerEx(handle, pointer, nullptr, FILE_BEGIN);
    if (handle != INVALID_HANDLE_VALUE) {
        ::CloseHandle(handle);
    }
    if (!written) {
        throw std::runtime_error("cannot append to " + path);
    }
}

}  // namespace woordreeks::testing
