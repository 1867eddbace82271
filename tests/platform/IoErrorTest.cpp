// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/IoError.h"

#include <gtest/gtest.h>

namespace woordreeks {
namespace {

TEST(IoErrorTest, EachCodeCarriesItsMessage) {
    struct Row {
        int code;
        const char* message;
    };
    const Row rows[] = {
        {io_code::FileNotFound, "File not found"},
        {io_code::PathNotFound, "Invalid filename"},
        {io_code::TooManyOpenFiles, "Too many open files"},
        {io_code::AccessDenied, "File access denied"},
        {io_code::SharingViolation, "I/O error 32"},
        {io_code::DiskFull, "I/O error 112"},
        {io_code::DeviceError, "I/O error 1117"},
        {6, "I/O error 6"},
        {0, "I/O error 0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        IoError error(row.code);
        EXPECT_EQ(error.Code(), row.code);
        EXPECT_STREQ(error.what(), row.message);
        EXPECT_EQ(IoError::MessageFor(row.code), row.message);
    }
}

}  // namespace
}  // namespace woordreeks
