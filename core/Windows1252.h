// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace woordreeks {

// The character a Windows-1252 byte stands for, the code page of the
// answer-key files; no character for the five bytes the code page leaves
// unassigned (0x81, 0x8D, 0x8F, 0x90 and 0x9D).
std::optional<char16_t> FromWindows1252(char byte);

// Appends the character that byte stands for to out as UTF-8; a byte the code
// page leaves unassigned as the control character of the same value, as
// Windows itself reads it and as the save writes those characters, so that
// no byte is lost.
void AppendUtf8(std::string& out, char byte);

// Windows-1252 bytes as UTF-8 text, each byte as AppendUtf8 writes it.
std::string Utf8FromWindows1252(std::string_view bytes);

// The byte with case and accents folded, for comparing words as a reader
// would: a small letter becomes its capital (not only 'a' to 'z': 0xE9 e
// acute becomes 0xC9, 0x9A s caron 0x8A), and a capital that Unicode writes
// as a base letter with an accent becomes that letter (0xC9 E acute and 0xCB
// E diaeresis 'E', 0xCF I diaeresis 'I', 0x8A S caron 'S', 0x9F Y diaeresis
// 'Y'). Letters of their own keep their capital (AE, O slash, eth, thorn,
// OE); sharp s, which has no capital of one byte, and every byte that is no
// letter stay as they are.
char FoldCaseAndAccent(char byte);

// Converts UTF-16 text (as the windows hold it) into Windows-1252 bytes. A
// character the code page cannot hold, a surrogate pair included, becomes
// one '?'. The control characters U+0081, U+008D, U+008F, U+0090 and U+009D
// become the unassigned bytes of the same value, as Windows itself converts
// them.
std::string ToWindows1252(std::u16string_view text);

}  // namespace woordreeks
