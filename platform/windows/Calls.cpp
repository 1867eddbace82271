// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windows/Calls.h"

namespace woordreeks::win32 {
namespace {

const Calls real{::CreateFileW,  ::ReadFile,
                 ::WriteFile,    ::FlushFileBuffers,
                 ::CloseHandle,  ::SetFilePointerEx,
                 ::SetEndOfFile, ::GetFileSizeEx,
                 ::GetFileType,  ::GetFileInformationByHandle};

}  // namespace

Calls calls = real;

const Calls& RealCalls() {
    return real;
}

}  // namespace woordreeks::win32
