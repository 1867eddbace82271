// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AnswerKey.h"

#include "core/TestLayout.h"
#include "support/SheetData.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace woordreeks {
namespace {

using namespace std::string_view_literals;
using testing::FirstKeyWords;
using testing::KeyFileBytes;
using testing::StandardKeyWord;

const std::string Eof = "\x1A";
// The runs the rows are read in, as long as the file layer's; some rows put a
// line end at their edge.
constexpr std::size_t Block = 64 * 1024;

// Hands out bytes in runs of at most a given size, as a file's buffer does.
class Runs {
  public:
    Runs(std::string_view bytes, std::size_t size) : bytes_(bytes), size_(size) {}
    std::string_view Available() const { return bytes_.substr(0, size_); }
    void Skip(std::size_t count) { bytes_.remove_prefix(count); }

  private:
    std::string_view bytes_;
    std::size_t size_;
};

// The first count key words of bytes handed out in runs of runSize.
std::vector<std::string> ReadWords(std::string_view bytes, std::size_t count, std::size_t runSize) {
    Runs runs(bytes, runSize);
    const KeyWordList words = ReadKeyWords(runs);
    std::vector<std::string> first;
    for (std::size_t i = 0; i < count; ++i) {
        first.push_back(words[i].str());
    }
    return first;
}

// A first line that leaves the next one starting `before` bytes ahead of the
// end of the reader's first block.
std::string PadToBlockEnd(std::size_t before) {
    return std::string(Block - before - 1, 'L') + "\n";
}

TEST(ReadKeyWordTest, WordsFromBytes) {
    struct Row {
        const char* name;
        std::string bytes;
        std::vector<std::string> words;
    };
    const Row rows[] = {
        {"CR LF line ends", "BOOM\r\nFIETS\r\n", {"BOOM", "FIETS", "", Eof, Eof}},
        {"LF line ends", "BOOM\nFIETS\n", {"BOOM", "FIETS", "", Eof, Eof}},
        {"no line end at the end", "BOOM\nFIETS", {"BOOM", "FIETS", Eof, Eof}},
        {"empty input", "", {"", Eof, Eof}},
        {"a lone line end", "\n", {"", "", Eof}},
        {"two CR LF only", "\r\n\r\n", {"", "", "", Eof}},
        {"empty line in the middle", "BOOM\n\nHUIS\n", {"BOOM", "", "HUIS", "", Eof}},
        {"long line is truncated, next word from next line",
         "VERJAARDAGEN\nHOND\n",
         {"VERJAARDAG", "HOND", "", Eof}},
        {"long last line without line end", "VERJAARDAGEN", {"VERJAARDAG", Eof, Eof}},
        {"ten bytes without line end", "ABCDEFGHIJ", {"ABCDEFGHIJ", Eof}},
        {"ten bytes with line end", "ABCDEFGHIJ\n", {"ABCDEFGHIJ", "", Eof}},
        {"blanks and case kept", "  HOND\nhond \n", {"  HOND", "hond ", "", Eof}},
        {"CR alone never ends a line", "BOOM\rFIETS\rHUIS\r", {"BOOMFIETSH", Eof, Eof}},
        {"lone CR inside a word is dropped", "BO\rOM\r\nX\n", {"BOOM", "X", "", Eof}},
        {"CR as the very last byte", "BOOM\r", {"BOOM", Eof}},
        {"CR CR LF", "AB\r\r\nCD\n", {"AB", "CD", "", Eof}},
        {"dropped CR does not count towards ten",
         "A\rBCDEFGHIJK\nL\n",
         {"ABCDEFGHIJ", "L", "", Eof}},
        {"CR LF right after the ninth byte", "ABCDEFGHI\r\nX", {"ABCDEFGHI", "X", Eof}},
        {"lone CR in the skipped rest", "ABCDEFGHIJ\rK\nL\n", {"ABCDEFGHIJ", "L", "", Eof}},
        // 0x1A written as \032 where a letter follows it.
        {"0x1A inside a word is ordinary", "A\032B\nC\n", {"A\032B", "C", "", Eof}},
        {"0x1A line is an ordinary word", "A\n\x1A\nC\n", {"A", Eof, "C", "", Eof}},
        {"0x1A in the skipped rest is skipped",
         "ABCDEFGHIJ\x1AK\nL\n",
         {"ABCDEFGHIJ", "L", "", Eof}},
        {"0x1A opening byte 128 is ordinary",
         std::string(127, 'L') + "\n\032AB\nC\n",
         {"LLLLLLLLLL", "\032AB", "C", "", Eof}},
        {"any other byte is kept",
         std::string("\t\xFF\0\xE9|\n"sv),
         {std::string("\t\xFF\0\xE9|"sv), "", Eof}},
        {"CR LF split across blocks",
         PadToBlockEnd(5) + "ABCD\r\nE\n",
         {"LLLLLLLLLL", "ABCD", "E", "", Eof}},
        {"lone CR at the end of a block",
         PadToBlockEnd(5) + "ABCD\rEF\n",
         {"LLLLLLLLLL", "ABCDEF", "", Eof}},
        {"line longer than a block",
         std::string(3 * Block, 'L') + "\nNEXT\n",
         {"LLLLLLLLLL", "NEXT", "", Eof}},
        {"input ending at a block end", PadToBlockEnd(4) + "LAST", {"LLLLLLLLLL", "LAST", Eof}},
    };
    // A run may end anywhere, even between a CR and its LF.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ReadWords(row.bytes, row.words.size(), Block), row.words);
        EXPECT_EQ(ReadWords(row.bytes, row.words.size(), 1), row.words);
        EXPECT_EQ(ReadWords(row.bytes, row.words.size(), row.bytes.size() + 1), row.words);
    }
}

// Nothing after the last byte of the 60th word is taken, so that the file
// need not be read any further.
TEST(ReadKeyWordTest, TakesNothingAfterTheSixtiethWord) {
    struct Row {
        const char* name;
        std::string key;   // ends with the 60th word's last byte taken
        std::string tail;  // never taken
    };
    const std::string firstLines = KeyFileBytes(FirstKeyWords(59));
    const Row rows[] = {
        {"the line end of a short word", firstLines + "W60\n", "MORE\r\n"},
        {"the line end after a CR", firstLines + "W60\r\n", "MORE\r\n"},
        {"the tenth byte of a long word", firstLines + "VERJAARDAG", "EN\r\nMORE\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string bytes = row.key + row.tail;
        KeyWordParser parser;
        EXPECT_EQ(parser.Take(bytes), row.key.size());
        EXPECT_TRUE(parser.Done());
        EXPECT_EQ(parser.Take(row.tail), 0u);
        const std::string last(row.key.substr(firstLines.size()));
        EXPECT_EQ(parser.Words()[59], Word10(last.substr(0, last.find_first_of("\r\n"))));
    }
}

}  // namespace
}  // namespace woordreeks
