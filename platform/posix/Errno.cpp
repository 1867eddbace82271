// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix/Errno.h"

#include <cerrno>

namespace woordreeks::posix {
namespace {

struct ErrnoRow {
    int errnum;
    int code;
};

constexpr ErrnoRow ErrnoRows[] = {
    {ENOENT, io_code::FileNotFound},
    // The path leads nowhere: through a file, round a loop, or too long.
    {ENOTDIR, io_code::PathNotFound},
    {ENAMETOOLONG, io_code::PathNotFound},
    {ELOOP, io_code::PathNotFound},
    {EMFILE, io_code::TooManyOpenFiles},
    {ENFILE, io_code::TooManyOpenFiles},
    {EACCES, io_code::AccessDenied},
    {EPERM, io_code::AccessDenied},
    {EISDIR, io_code::AccessDenied},
    {EROFS, io_code::AccessDenied},
    // A socket or a device with nothing behind it: no file to read or append to.
    {ENXIO, io_code::AccessDenied},
    {ENODEV, io_code::AccessDenied},
    {ENOSPC, io_code::DiskFull},
    {EDQUOT, io_code::DiskFull},
    {EIO, io_code::DeviceError},
};

}  // namespace

IoError ErrorFromErrno(int errnum) {
    for (const ErrnoRow& row : ErrnoRows) {
        if (row.errnum == errnum) {
            return IoError(row.code);
        }
    }
    return IoError(errnum);
}

IoError ErrorFromLockErrno(int errnum) {
    if (errnum == EAGAIN || errnum == EACCES) {
        return IoError(io_code::SharingViolation);
    }
    return ErrorFromErrno(errnum);
}

}  // namespace woordreeks::posix
