// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TypedSheet.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace woordreeks::testing {

Utf16BoxTexts Typed(const Windows1252BoxTexts& texts) {
    Utf16BoxTexts typed;
    for (std::size_t n = 0; n < texts.size(); ++n) {
        for (const char byte : texts[n]) {
            if (static_cast<unsigned char>(byte) > 0x7F) {
                std::fprintf(stderr, "Typed: text %zu is not ASCII\n", n);
                std::abort();
            }
            typed[n] += static_cast<char16_t>(byte);
        }
    }
    return typed;
}

}  // namespace woordreeks::testing
