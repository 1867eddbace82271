// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/IoError.h"

namespace woordreeks {
namespace {

struct FixedMessage {
    int code;
    const char* text;
};

constexpr FixedMessage FixedMessages[] = {
    {io_code::FileNotFound, "File not found"},
    {io_code::PathNotFound, "Invalid filename"},
    {io_code::TooManyOpenFiles, "Too many open files"},
    {io_code::AccessDenied, "File access denied"},
};

}  // namespace

IoError::IoError(int code) : std::runtime_error(MessageFor(code)), code_(code) {}

std::string IoError::MessageFor(int code) {
    for (const FixedMessage& row : FixedMessages) {
        if (row.code == code) {
            return row.text;
        }
    }
    return "I/O error " + std::to_string(code);
}

}  // namespace woordreeks
