// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ByteSource.h"

#include <algorithm>
#include <cstring>

namespace woordreeks {

std::size_t MemorySource::ReadSome(std::span<char> buf) {
    std::size_t count = std::min(buf.size(), bytes_.size());
    std::memcpy(buf.data(), bytes_.data(), count);
    bytes_.remove_prefix(count);
    return count;
}

BufferedReader::BufferedReader(ByteSource& source)
    : source_(source), block_(std::make_unique<char[]>(BlockSize)) {}

bool BufferedReader::Refill() {
    if (exhausted_) {
        return false;
    }
    // Taken into a local first so that a throwing source leaves no stale
    // bytes behind to be handed out a second time.
    std::size_t got = source_.ReadSome({block_.get(), BlockSize});
    pos_ = 0;
    end_ = got;
    if (got == 0) {
        // A source that has said "no more" is not asked again.
        exhausted_ = true;
        return false;
    }
    return true;
}

}  // namespace woordreeks
