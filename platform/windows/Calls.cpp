// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windows/Calls.h"

namespace woordreeks::win32 {
namespace {

const Calls real{
    .createFile = ::CreateFileW,
    .readFile = ::ReadFile,
    .writeFile = ::WriteFile,
    .flushFileBuffers = ::FlushFileBuffers,
    .closeHandle = ::CloseHandle,
    .setFilePointerEx = ::SetFilePointerEx,
    .setEndOfFile = ::SetEndOfFile,
    .getFileSizeEx = ::GetFileSizeEx,
    .getFileType = ::GetFileType,
    .getFileInformationByHandle = ::GetFileInformationByHandle,
    .getFileAttributes = ::GetFileAttributesW,
    .findFirstFileEx = ::FindFirstFileExW,
    .findNextFile = ::FindNextFileW,
    .findClose = ::FindClose,
};

}  // namespace

Calls calls = real;

const Calls& RealCalls() {
    return real;
}

}  // namespace woordreeks::win32
