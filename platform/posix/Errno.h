// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/IoError.h"

namespace woordreeks::posix {

// The program's error for an errno from a failed system call: the named code
// where one fits, the errno itself otherwise. The only place where errno
// values are interpreted.
IoError ErrorFromErrno(int errnum);

}  // namespace woordreeks::posix
