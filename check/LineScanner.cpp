// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/LineScanner.h"

#include "platform/ByteSource.h"

namespace woordreeks {

bool LineScanner::Next() {
    head_.clear();
    length_ = 0;
    commas_ = 0;
    semicolons_ = 0;
    quote_ = false;
    nul_ = false;
    ctrlZ_ = false;
    endedWithLineFeed_ = false;
    endedWithCrLf_ = false;
    loneCr_ = false;
    endsInCr_ = false;
    pendingCr_ = false;
    lastByte_ = -1;
    bool any = false;
    for (std::string_view run; !endedWithLineFeed_ && !(run = bytes_.Available()).empty();) {
        const std::size_t used = lines_.Split(
            run,
            [this](char byte) {
                TakeText(byte);
                return true;
            },
            [this] {
                loneCr_ = loneCr_ || pendingCr_;  // the CR before it ended no line
                pendingCr_ = true;
                return true;
            },
            [this] {
                endedWithLineFeed_ = true;
                endedWithCrLf_ = pendingCr_;
                return false;
            });
        any = any || used > 0;
        bytes_.Skip(used);
        if (lines_.EndOfFile()) {
            break;
        }
    }
    // A CR at the very end of the file ends no line: the program drops it.
    endsInCr_ = pendingCr_ && !endedWithLineFeed_;
    if (any) {
        ++number_;
    }
    return any;
}

void LineScanner::TakeText(char byte) {
    loneCr_ = loneCr_ || pendingCr_;  // the CR was followed by something other than LF
    pendingCr_ = false;
    if (head_.size() < headSize_) {
        head_.push_back(byte);
    }
    ++length_;
    if (byte == ',') {
        ++commas_;
    } else if (byte == ';') {
        ++semicolons_;
    }
    quote_ = quote_ || byte == '"';
    nul_ = nul_ || byte == '\0';
    ctrlZ_ = ctrlZ_ || byte == CtrlZ;
    lastByte_ = static_cast<unsigned char>(byte);
}

}  // namespace woordreeks
