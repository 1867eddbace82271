// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/ByteSource.h"

#include <array>
#include <string>

namespace woordreeks::testing {

// Every byte a source has left, taken in small pieces so that a file comes
// in several reads.
inline std::string ReadAll(ByteSource& source) {
    std::string bytes;
    std::array<char, 7> chunk{};
    for (std::size_t got; (got = source.ReadSome(chunk)) > 0;) {
        bytes.append(chunk.data(), got);
    }
    return bytes;
}

}  // namespace woordreeks::testing
