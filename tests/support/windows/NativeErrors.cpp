// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/NativeErrors.h"

#include "platform/windows/Win32.h"

namespace woordreeks::testing::native {

const int DeviceError = ERROR_IO_DEVICE;
const int DiskFull = ERROR_DISK_FULL;
const int AccessDenied = ERROR_ACCESS_DENIED;
const int TooManyOpenFiles = ERROR_TOO_MANY_OPEN_FILES;

const int MissingFolderCode = ERROR_PATH_NOT_FOUND;
const char* const MissingFolderMessage = "Invalid filename";

}  // namespace woordreeks::testing::native
