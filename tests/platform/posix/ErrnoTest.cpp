// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix/Errno.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace woordreeks::posix {
namespace {

TEST(ErrnoTest, ErrnoBecomesTheProgramsCodeAndMessage) {
    struct Row {
        const char* name;
        int errnum;
        int code;
        const char* message;
    };
    const Row rows[] = {
        {"ENOENT", ENOENT, 2, "File not found"},
        {"ENOTDIR", ENOTDIR, 3, "Invalid filename"},
        {"ENAMETOOLONG", ENAMETOOLONG, 3, "Invalid filename"},
        {"ELOOP", ELOOP, 3, "Invalid filename"},
        {"EMFILE", EMFILE, 4, "Too many open files"},
        {"ENFILE", ENFILE, 4, "Too many open files"},
        {"EACCES", EACCES, 5, "File access denied"},
        {"EPERM", EPERM, 5, "File access denied"},
        {"EISDIR", EISDIR, 5, "File access denied"},
        {"EROFS", EROFS, 5, "File access denied"},
        {"ENXIO: a socket", ENXIO, 5, "File access denied"},
        {"ENODEV", ENODEV, 5, "File access denied"},
        {"ENOSPC", ENOSPC, 112, "I/O error 112"},
        {"EDQUOT", EDQUOT, 112, "I/O error 112"},
        {"EIO", EIO, 1117, "I/O error 1117"},
        {"EINVAL keeps its own number", EINVAL, EINVAL, "I/O error 22"},
        {"EFBIG keeps its own number", EFBIG, EFBIG, "I/O error 27"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        IoError error = ErrorFromErrno(row.errnum);
        EXPECT_EQ(error.Code(), row.code);
        EXPECT_STREQ(error.what(), row.message);
    }
}

}  // namespace
}  // namespace woordreeks::posix
