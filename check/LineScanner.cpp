// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/LineScanner.h"

#include "platform/ByteSource.h"

namespace woordreeks {

bool LineScanner::Next() {
    head_.clear();
    length_ = 0;
    commas_ = 0;
    endedWithLineFeed_ = false;
    loneCr_ = false;
    pendingCr_ = false;
    firstByte_ = -1;
    lastByte_ = -1;
    bool any = false;
    for (std::string_view run; !(run = bytes_.Available()).empty();) {
        any = true;
        std::size_t lf = run.find('\n');
        std::string_view part = run.substr(0, lf);
        Take(part);
        if (lf != std::string_view::npos) {
            bytes_.Skip(part.size() + 1);
            endedWithLineFeed_ = true;
            break;
        }
        bytes_.Skip(part.size());
    }
    // A CR at the very end of the file ends no line: the program drops it.
    if (pendingCr_ && !endedWithLineFeed_) {
        loneCr_ = true;
    }
    if (any) {
        ++number_;
    }
    return any;
}

void LineScanner::Take(std::string_view part) {
    for (char c : part) {
        int byte = static_cast<unsigned char>(c);
        if (pendingCr_) {
            loneCr_ = true;  // the CR was followed by something other than LF
            pendingCr_ = false;
        }
        if (firstByte_ < 0) {
            firstByte_ = byte;
        }
        if (c == '\r') {
            pendingCr_ = true;
            continue;
        }
        if (head_.size() < HeadSize) {
            head_.push_back(c);
        }
        ++length_;
        if (c == ',') {
            ++commas_;
        }
        lastByte_ = byte;
    }
}

}  // namespace woordreeks
