// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/Utf8Text.h"

#include "core/Windows1252.h"

#include <optional>

namespace woordreeks {

std::string Utf8FromWindows1252(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (char byte : bytes) {
        const std::optional<char16_t> character = FromWindows1252(byte);
        const char16_t c = character ? *character : static_cast<unsigned char>(byte);
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else if (c < 0x800) {
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            text += static_cast<char>(0xE0 | (c >> 12));
            text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return text;
}

}  // namespace woordreeks
