// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Windows1252.h"

#include <array>

namespace woordreeks {
namespace {

constexpr char16_t Unassigned = 0;

// What the bytes 0x80 to 0x9F stand for; from 0xA0 on, and below 0x80, a
// byte stands for the character of its own value.
constexpr std::array<char16_t, 32> HighBytes = {
    0x20AC,     Unassigned, 0x201A, 0x0192, 0x201E, 0x2026,     0x2020, 0x2021,      // 80-87
    0x02C6,     0x2030,     0x0160, 0x2039, 0x0152, Unassigned, 0x017D, Unassigned,  // 88-8F
    Unassigned, 0x2018,     0x2019, 0x201C, 0x201D, 0x2022,     0x2013, 0x2014,      // 90-97
    0x02DC,     0x2122,     0x0161, 0x203A, 0x0153, Unassigned, 0x017E, 0x0178,      // 98-9F
};

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

char Encode(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<char>(c);
    }
    for (std::size_t i = 0; i < HighBytes.size(); ++i) {
        if (HighBytes[i] == c && c != Unassigned) {
            return static_cast<char>(0x80 + i);
        }
    }
    // A control whose byte the code page leaves unassigned goes to that byte.
    if (c < 0xA0 && !FromWindows1252(static_cast<char>(c))) {
        return static_cast<char>(c);
    }
    return '?';
}

// FoldCaseAndAccent for every byte: first small letters to capitals, then
// the capitals with an accent to their base letters.
constexpr std::array<char, 256> FoldTable = [] {
    std::array<unsigned char, 256> table{};
    for (unsigned b = 0; b < table.size(); ++b) {
        table[b] = static_cast<unsigned char>(b);
    }
    // 0xE0 to 0xFE are the capitals 0xC0 to 0xDE moved by 0x20, as a to z
    // are, but for the division sign 0xF7; sharp s (0xDF) has no capital.
    for (unsigned b = 'a'; b <= 'z'; ++b) {
        table[b] = static_cast<unsigned char>(b - 0x20);
    }
    for (unsigned b = 0xE0; b <= 0xFE; ++b) {
        if (b != 0xF7) {
            table[b] = static_cast<unsigned char>(b - 0x20);
        }
    }
    table[0x9A] = 0x8A;  // s caron
    table[0x9C] = 0x8C;  // oe
    table[0x9E] = 0x8E;  // z caron
    table[0xFF] = 0x9F;  // y diaeresis
    struct Accented {
        unsigned first, last;  // capitals
        char base;
    };
    constexpr Accented accented[] = {
        {0xC0, 0xC5, 'A'}, {0xC7, 0xC7, 'C'}, {0xC8, 0xCB, 'E'}, {0xCC, 0xCF, 'I'},
        {0xD1, 0xD1, 'N'}, {0xD2, 0xD6, 'O'}, {0xD9, 0xDC, 'U'}, {0xDD, 0xDD, 'Y'},
        {0x8A, 0x8A, 'S'}, {0x8E, 0x8E, 'Z'}, {0x9F, 0x9F, 'Y'},
    };
    std::array<char, 256> folded{};
    for (unsigned b = 0; b < table.size(); ++b) {
        folded[b] = static_cast<char>(table[b]);
        for (const Accented& letter : accented) {
            if (table[b] >= letter.first && table[b] <= letter.last) {
                folded[b] = letter.base;
            }
        }
    }
    return folded;
}();

}  // namespace

char FoldCaseAndAccent(char byte) {
    return FoldTable[static_cast<unsigned char>(byte)];
}

std::optional<char16_t> FromWindows1252(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    if (value < 0x80 || value >= 0xA0) {
        return value;
    }
    const char16_t c = HighBytes[value - 0x80u];
    if (c == Unassigned) {
        return std::nullopt;
    }
    return c;
}

void AppendUtf8(std::string& out, char byte) {
    // Every character of the code page lies in the Basic Multilingual Plane:
    // three bytes of UTF-8 at most.
    const std::optional<char16_t> character = FromWindows1252(byte);
    const char16_t c = character ? *character : static_cast<unsigned char>(byte);
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Utf8FromWindows1252(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (char byte : bytes) {
        AppendUtf8(text, byte);
    }
    return text;
}

std::string ToWindows1252(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            ++i;  // one character beyond the code page, one '?'
            bytes.push_back('?');
            continue;
        }
        bytes.push_back(Encode(c));
    }
    return bytes;
}

}  // namespace woordreeks
