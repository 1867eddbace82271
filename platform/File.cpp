// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/File.h"

namespace woordreeks {
namespace {

constexpr std::size_t WriteBufferSize = 64 * 1024;

}  // namespace

AppendFile::~AppendFile() {
    Abandon();
}

void AppendFile::Write(std::string_view bytes) {
    if (buffer_.capacity() < WriteBufferSize) {
        buffer_.reserve(WriteBufferSize);
    }
    if (buffer_.size() + bytes.size() > WriteBufferSize) {
        Flush();
        if (bytes.size() >= WriteBufferSize) {
            WriteOut(bytes);
            return;
        }
    }
    buffer_.append(bytes);
}

void AppendFile::Flush() {
    std::string_view pending = buffer_;
    WriteOut(pending);
    buffer_.clear();
}

}  // namespace woordreeks
