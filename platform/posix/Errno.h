// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/IoError.h"

namespace woordreeks::posix {

// The program's error for an errno from a failed system call: the named code
// where one fits, the errno itself otherwise. With ErrorFromLockErrno, the
// only place where errno values become the program's errors.
IoError ErrorFromErrno(int errnum);

// The same for a lock that could not be taken, where EAGAIN and EACCES say
// that another open holds a lock that refuses this one: a sharing violation.
IoError ErrorFromLockErrno(int errnum);

}  // namespace woordreeks::posix
