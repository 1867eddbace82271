// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The system's own error numbers for failures that both systems know, to make
// a SysFault rule fail with: an errno on POSIX, a GetLastError code on
// Windows. The file layer reports each of them with the same code on both,
// the one named after it in io_code.
namespace woordreeks::testing::native {

extern const int DeviceError;       // EIO; ERROR_IO_DEVICE
extern const int DiskFull;          // ENOSPC; ERROR_DISK_FULL
extern const int AccessDenied;      // EACCES; ERROR_ACCESS_DENIED
extern const int TooManyOpenFiles;  // EMFILE; ERROR_TOO_MANY_OPEN_FILES

// What an open of a path through a folder that does not exist reports.
// Windows tells that apart (3, "Invalid filename"); POSIX says only that
// there is no such file (ENOENT: 2, "File not found").
extern const int MissingFolderCode;
extern const char* const MissingFolderMessage;

}  // namespace woordreeks::testing::native
