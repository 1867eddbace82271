// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Windows1252.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace woordreeks {
namespace {

// The characters of 0x80 to 0x9F that Windows-1252 assigns, and the five
// bytes it leaves unassigned, which stand for the control of the same value.
const std::map<char16_t, unsigned char> HighBytes = {
    {u'€', 0x80},      {u'\u0081', 0x81}, {u'‚', 0x82}, {u'ƒ', 0x83},      {u'„', 0x84},
    {u'…', 0x85},      {u'†', 0x86},      {u'‡', 0x87}, {u'ˆ', 0x88},      {u'‰', 0x89},
    {u'Š', 0x8A},      {u'‹', 0x8B},      {u'Œ', 0x8C}, {u'\u008D', 0x8D}, {u'Ž', 0x8E},
    {u'\u008F', 0x8F}, {u'\u0090', 0x90}, {u'‘', 0x91}, {u'’', 0x92},      {u'“', 0x93},
    {u'”', 0x94},      {u'•', 0x95},      {u'–', 0x96}, {u'—', 0x97},      {u'˜', 0x98},
    {u'™', 0x99},      {u'š', 0x9A},      {u'›', 0x9B}, {u'œ', 0x9C},      {u'\u009D', 0x9D},
    {u'ž', 0x9E},      {u'Ÿ', 0x9F},
};

// Every UTF-16 code unit outside the surrogates, one at a time: ASCII and
// U+00A0..U+00FF keep their value, the table above gives 0x80..0x9F, and
// everything else, the other C1 controls included, becomes '?'.
TEST(ToWindows1252Test, EveryBmpCharacterOnItsOwn) {
    ASSERT_EQ(HighBytes.size(), 32u);
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;
        }
        const char16_t unit = static_cast<char16_t>(c);
        std::string expected = "?";
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            expected = std::string(1, static_cast<char>(c));
        } else if (auto it = HighBytes.find(unit); it != HighBytes.end()) {
            expected = std::string(1, static_cast<char>(it->second));
        }
        std::u16string text(1, unit);
        ASSERT_EQ(ToWindows1252(text), expected) << "U+" << std::hex << static_cast<unsigned>(c);
    }
}

// Every byte read back: the character of its own value below 0x80 and from
// 0xA0 on, the table above between, and no character for the five bytes the
// code page leaves unassigned. A byte with a character converts back to itself.
TEST(FromWindows1252Test, EveryByte) {
    const std::set<unsigned char> unassigned = {0x81, 0x8D, 0x8F, 0x90, 0x9D};
    std::map<unsigned char, char16_t> assigned;
    for (const auto& [character, byte] : HighBytes) {
        if (!unassigned.contains(byte)) {
            assigned[byte] = character;
        }
    }
    for (int value = 0; value <= 0xFF; ++value) {
        SCOPED_TRACE("byte " + std::to_string(value));
        const auto byte = static_cast<unsigned char>(value);
        const std::optional<char16_t> character = FromWindows1252(static_cast<char>(byte));
        if (unassigned.contains(byte)) {
            EXPECT_FALSE(character.has_value());
            continue;
        }
        ASSERT_TRUE(character.has_value());
        const auto it = assigned.find(byte);
        EXPECT_EQ(*character, it != assigned.end() ? it->second : static_cast<char16_t>(byte));
        EXPECT_EQ(ToWindows1252(std::u16string(1, *character)),
                  std::string(1, static_cast<char>(byte)));
    }
}

// UTF-8 of one, two and three bytes, and the unassigned bytes as the
// controls of their value, which ToWindows1252 turns back into those bytes.
TEST(Utf8FromWindows1252Test, EachByteAsItsCharacter) {
    struct Row {
        const char* name;
        std::string_view bytes;
        std::string_view utf8;
    };
    const Row rows[] = {
        {"ASCII, a NUL and DEL", std::string_view("A\0\x7F", 3), std::string_view("A\0\x7F", 3)},
        {"a letter of Latin-1", "caf\xE9", "caf\xC3\xA9"},
        {"the last byte", "\xFF", "\xC3\xBF"},
        {"the euro sign", "\x80", "\xE2\x82\xAC"},
        {"Y diaeresis of the high bytes", "\x9F", "\xC5\xB8"},
        {"an unassigned byte", "\x81", "\xC2\x81"},
        {"the no-break space", "\xA0", "\xC2\xA0"},
        {"nothing", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Utf8FromWindows1252(row.bytes), row.utf8);
    }
}

TEST(ToWindows1252Test, Texts) {
    struct Row {
        const char* name;
        std::u16string text;
        std::string bytes;
    };
    const Row rows[] = {
        {"empty", u"", ""},
        {"plain word", u"boom", "boom"},
        {"Dutch letters", u"café één", "caf\xE9 \xE9\xE9n"},
        {"NUL is kept", std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
        {"euro sign (octal 200) between letters", u"a€b", "a\200b"},
        {"C1 control U+0080", u"a\u0080b", "a?b"},
        {"Latin Extended-A", u"\u0100", "?"},
        {"CJK", u"中文", "??"},
        {"emoji is one character", u"a😀b", "a?b"},
        {"two emoji", u"😀😀", "??"},
        {"lone high surrogate at the end", u"ab" + std::u16string(1, u'\xD83D'), "ab?"},
        {"lone high surrogate before a letter", std::u16string(1, u'\xD83D') + u"x", "?x"},
        {"lone low surrogate", std::u16string(1, u'\xDE00') + u"x", "?x"},
        {"low surrogate before high", std::u16string{u'\xDE00', u'\xD83D'}, "??"},
        {"high, high, low", std::u16string{u'\xD83D', u'\xD83D', u'\xDE00'}, "??"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ToWindows1252(row.text), row.bytes);
    }
}

// Every byte folded, against a table in characters: each of the letters
// that changes, and what it becomes; every other byte stays.
TEST(FoldCaseAndAccentTest, EveryByte) {
    const std::pair<std::u16string_view, char16_t> changes[] = {
        {u"abcdefghijklmnopqrstuvwxyz", 0},  // each to its capital
        {u"àáâãäåÀÁÂÃÄÅ", u'A'},
        {u"æ", u'Æ'},
        {u"çÇ", u'C'},
        {u"èéêëÈÉÊË", u'E'},
        {u"ìíîïÌÍÎÏ", u'I'},
        {u"ð", u'Ð'},
        {u"ñÑ", u'N'},
        {u"òóôõöÒÓÔÕÖ", u'O'},
        {u"ø", u'Ø'},
        {u"ùúûüÙÚÛÜ", u'U'},
        {u"ýÝÿŸ", u'Y'},
        {u"þ", u'Þ'},
        {u"šŠ", u'S'},
        {u"žŽ", u'Z'},
        {u"œ", u'Œ'},
    };
    std::map<unsigned char, unsigned char> expected;
    for (const auto& [letters, folded] : changes) {
        for (char16_t letter : letters) {
            const char16_t to = folded != 0 ? folded : static_cast<char16_t>(letter - 0x20);
            expected[static_cast<unsigned char>(ToWindows1252(std::u16string(1, letter))[0])] =
                static_cast<unsigned char>(ToWindows1252(std::u16string(1, to))[0]);
        }
    }
    ASSERT_EQ(expected.size(), 26u + 12 + 1 + 2 + 8 + 8 + 1 + 2 + 10 + 1 + 8 + 4 + 1 + 2 + 2 + 1);
    for (int value = 0; value <= 0xFF; ++value) {
        SCOPED_TRACE("byte " + std::to_string(value));
        const auto byte = static_cast<unsigned char>(value);
        const auto it = expected.find(byte);
        EXPECT_EQ(static_cast<unsigned char>(FoldCaseAndAccent(static_cast<char>(byte))),
                  it != expected.end() ? it->second : byte);
    }
}

}  // namespace
}  // namespace woordreeks
