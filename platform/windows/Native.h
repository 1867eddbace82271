// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/IoError.h"
#include "platform/NativeFile.h"
#include "platform/windows/Win32.h"

namespace woordreeks::win32 {

// Windows's own error numbers are the codes the messages were made for, so
// they pass on as they are: 2, 3, 4, 5, 32 (sharing violation), 112 (disk
// full), 1117 (device error), and any other with its number. The only place
// where a Windows error becomes the program's.
inline IoError LastError() {
    return IoError(static_cast<int>(::GetLastError()));
}

// A portable NativeFile and the HANDLE it holds.
inline HANDLE Handle(NativeFile file) {
    return reinterpret_cast<HANDLE>(file);
}
inline NativeFile Native(HANDLE handle) {
    return reinterpret_cast<NativeFile>(handle);
}

// The open the save makes of a file for each use: the access it asks for, and
// the share mode that lets other readers in and keeps every writer out.
inline DWORD AccessFor(LockUse use) {
    return use == LockUse::Reading ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
}
inline constexpr DWORD ProgramShare = FILE_SHARE_READ;

}  // namespace woordreeks::win32
