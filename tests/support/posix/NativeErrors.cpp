// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/NativeErrors.h"

#include <cerrno>

namespace woordreeks::testing::native {

const int DeviceError = EIO;
const int DiskFull = ENOSPC;
const int AccessDenied = EACCES;
const int TooManyOpenFiles = EMFILE;

const int MissingFolderCode = 2;
const char* const MissingFolderMessage = "File not found";

}  // namespace woordreeks::testing::native
