// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/ShownBytes.h"

#include "core/Windows1252.h"

namespace woordreeks {
namespace {

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

std::string Shown(std::string_view bytes) {
    std::string out = "'";
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || !FromWindows1252(c)) {
            constexpr char Hex[] = "0123456789ABCDEF";
            out += '<';
            out += Hex[byte >> 4];
            out += Hex[byte & 0xF];
            out += '>';
        } else {
            AppendUtf8(out, c);
        }
    }
    return out + "'";
}

bool HasUtf8Sequence(std::string_view text, std::size_t before) {
    for (std::size_t i = 0; i < text.size() && i < before; ++i) {
        auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            continue;
        }
        if (i + extra >= text.size()) {
            continue;
        }
        auto second = static_cast<unsigned char>(text[i + 1]);
        bool wellFormed = second >= low && second <= high;
        for (std::size_t j = 2; wellFormed && j <= extra; ++j) {
            wellFormed = IsContinuation(static_cast<unsigned char>(text[i + j]));
        }
        if (wellFormed) {
            return true;
        }
    }
    return false;
}

}  // namespace woordreeks
