// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/windows/Win32.h"

namespace woordreeks::win32 {

// The system calls the Windows file backend makes, the inspection's included,
// reached through one table so that a test can make a chosen call fail with a
// chosen error. The program itself never changes the table. Tests put their
// own table in force through tests/support/SysFault, the one place that
// assigns it.
struct Calls {
    HANDLE(WINAPI* createFile)
    (LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD disposition,
     DWORD flags, HANDLE templateFile);
    BOOL(WINAPI* readFile)(HANDLE file, LPVOID buf, DWORD count, LPDWORD got, LPOVERLAPPED at);
    BOOL(WINAPI* writeFile)
    (HANDLE file, LPCVOID buf, DWORD count, LPDWORD put, LPOVERLAPPED at);
    BOOL(WINAPI* flushFileBuffers)(HANDLE file);
    BOOL(WINAPI* closeHandle)(HANDLE file);
    BOOL(WINAPI* setFilePointerEx)
    (HANDLE file, LARGE_INTEGER distance, PLARGE_INTEGER newPosition, DWORD method);
    BOOL(WINAPI* setEndOfFile)(HANDLE file);
    BOOL(WINAPI* getFileSizeEx)(HANDLE file, PLARGE_INTEGER size);
    DWORD(WINAPI* getFileType)(HANDLE file);
    BOOL(WINAPI* getFileInformationByHandle)(HANDLE file, LPBY_HANDLE_FILE_INFORMATION info);
    DWORD(WINAPI* getFileAttributes)(LPCWSTR path);
    // The inspection's listing of a folder.
    HANDLE(WINAPI* findFirstFileEx)
    (LPCWSTR pattern, FINDEX_INFO_LEVELS level, LPVOID found, FINDEX_SEARCH_OPS search,
     LPVOID filter, DWORD flags);
    BOOL(WINAPI* findNextFile)(HANDLE search, LPWIN32_FIND_DATAW found);
    BOOL(WINAPI* findClose)(HANDLE search);
};

// The table in force.
extern Calls calls;

// The real system calls.
const Calls& RealCalls();

}  // namespace woordreeks::win32
