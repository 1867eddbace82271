// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AnswerKey.h"

#include "core/TestLayout.h"
#include "platform/ByteSource.h"
#include "platform/File.h"
#include "platform/IoError.h"
#include "support/NativeErrors.h"
#include "support/SheetData.h"
#include "support/SysFault.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace woordreeks {
namespace {

using namespace std::string_view_literals;
namespace native = testing::native;
using testing::BoxIndex;
using testing::FirstKeyWords;
using testing::KeyFileBytes;
using testing::KeyWords;
using testing::PerfectSheet;
using testing::StandardKeyWord;
using testing::SysFault;
using testing::TempDir;

const std::string Eof = "\x1A";
constexpr std::size_t Block = BufferedReader::BlockSize;

std::vector<std::string> ReadWords(std::string_view bytes, std::size_t count) {
    MemorySource source(bytes);
    BufferedReader reader(source);
    KeyWordReader keys(reader);
    std::vector<std::string> words;
    for (std::size_t i = 0; i < count; ++i) {
        words.push_back(keys.ReadKeyWord().str());
    }
    return words;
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
        {"long line is cut, next word from next line",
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
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ReadWords(row.bytes, row.words.size()), row.words);
    }
}

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// All 90 cells as texts in line order, so that a mismatch shows where it is.
// A key read right holds each word where PerfectSheet puts it.
SheetTexts Cells(const WordGrid& grid) {
    SheetTexts cells;
    for (int line = 1; line <= LineCount; ++line) {
        for (int box = 1; box <= BoxCount; ++box) {
            cells[BoxIndex(line, box)] = grid.At(line, box).str();
        }
    }
    return cells;
}

TEST(LoadAnswerKeyTest, FillsTheKeyGridFromTheFile) {
    struct Row {
        const char* name;
        std::string file;
        std::vector<std::string> words;
    };
    const std::vector<std::string> all = KeyWords();
    const Row rows[] = {
        {"sixty CR LF lines", KeyFileBytes(all, "\r\n"), all},
        {"sixty LF lines", KeyFileBytes(all, "\n"), all},
        {"lines after the sixtieth are ignored", KeyFileBytes(all) + "EXTRA\r\nMORE\r\n", all},
        {"sixtieth line without line end", KeyFileBytes(FirstKeyWords(59)) + StandardKeyWord(60),
         all},
        {"fifty-nine lines with line end", KeyFileBytes(FirstKeyWords(59)),
         Concat(FirstKeyWords(59), {""})},
        {"fifty-eight lines with line end", KeyFileBytes(FirstKeyWords(58), "\n"),
         Concat(FirstKeyWords(58), {"", Eof})},
        {"fifty-nine lines, the last without line end",
         KeyFileBytes(FirstKeyWords(58)) + StandardKeyWord(59), Concat(FirstKeyWords(59), {Eof})},
        {"empty file", "", Concat({""}, std::vector<std::string>(59, Eof))},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        dir.Write("corword.txt", row.file);
        EXPECT_EQ(Cells(LoadAnswerKey(dir.File("corword.txt"))), PerfectSheet(row.words));
    }
}

TEST(LoadAnswerKeyTest, FileLinesMapToTheirTestLines) {
    TempDir dir;
    dir.Write("corword.txt", KeyFileBytes());
    WordGrid key = LoadAnswerKey(dir.File("corword.txt"));
    EXPECT_EQ(key.At(1, 3).view(), "W03");
    EXPECT_EQ(key.At(2, 1).view(), "W04");
    EXPECT_EQ(key.At(7, 6).view(), "W27");
    EXPECT_EQ(key.At(10, 1).view(), "W38");
    EXPECT_EQ(key.At(15, 1).view(), "W57");
    EXPECT_EQ(key.At(15, 4).view(), "W60");
    EXPECT_TRUE(key.At(15, 5).empty());
}

// True when nothing holds the file any more: an exclusive lock can be taken.
bool Released(const std::string& path) {
    try {
        AppendFile probe(path);
        return true;
    } catch (const IoError&) {
        return false;
    }
}

TEST(LoadAnswerKeyTest, ReleaseProbeSeesAHeldKeyFile) {
    TempDir dir;
    dir.Write("corword.txt", KeyFileBytes(KeyWords(), "\n"));
    ReadFile held(dir.File("corword.txt"));
    EXPECT_FALSE(Released(dir.File("corword.txt")));
    held.Close();
    EXPECT_TRUE(Released(dir.File("corword.txt")));
}

TEST(LoadAnswerKeyTest, FailuresCarryTheirCodeAndReleaseTheFile) {
    struct Row {
        const char* name;
        std::string path;  // relative to the test directory
        bool writeKey;
        std::optional<SysFault::Rule> fault;
        int code;
        const char* message;
    };
    const Row rows[] = {
        {"missing file", "corword.txt", false, std::nullopt, 2, "File not found"},
        {"folder in its place", "folder", false, std::nullopt, 5, "File access denied"},
        {"path through a missing folder", "missing/corword.txt", false, std::nullopt,
         native::MissingFolderCode, native::MissingFolderMessage},
        {"path through a regular file", "plain/corword.txt", false, std::nullopt, 3,
         "Invalid filename"},
        {"read fails", "corword.txt", true,
         SysFault::Rule{SysFault::Call::Read, native::DeviceError, "corword.txt"}, 1117,
         "I/O error 1117"},
        {"close fails", "corword.txt", true,
         SysFault::Rule{SysFault::Call::Close, native::DiskFull, "corword.txt"}, 112,
         "I/O error 112"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        std::filesystem::create_directory(dir.File("folder"));
        dir.Write("plain", "not a folder");
        if (row.writeKey) {
            dir.Write("corword.txt", KeyFileBytes());
        }
        std::optional<SysFault> fault;
        if (row.fault) {
            fault.emplace(*row.fault);
        }
        try {
            LoadAnswerKey(dir.File(row.path));
            ADD_FAILURE() << "no IoError";
        } catch (const IoError& e) {
            EXPECT_EQ(e.Code(), row.code);
            EXPECT_STREQ(e.what(), row.message);
        }
        if (fault) {
            EXPECT_EQ(fault->Failures(), 1);
            fault.reset();
        }
        if (row.writeKey) {
            EXPECT_TRUE(Released(dir.File(row.path)));
        }
    }
}

TEST(LoadAnswerKeyTest, StopsReadingAfterTheSixtiethWord) {
    struct Row {
        const char* name;
        std::string file;
        bool fails;
        std::vector<std::string> words;  // when it does not fail
    };
    std::string tail;
    while (tail.size() < 600 * 1024) {
        tail += "TAIL LINE AFTER THE KEY\r\n";
    }
    const Row rows[] = {
        {"short key, long tail", KeyFileBytes() + tail, false, KeyWords()},
        {"the sixtieth line itself runs on",
         KeyFileBytes(FirstKeyWords(59)) + StandardKeyWord(60) + std::string(Block * 3, 'R'), false,
         Concat(FirstKeyWords(59), {StandardKeyWord(60) + "RRRRRRR"})},
        {"key word beyond the first block",
         std::string(Block + 10, 'L') + "\r\n" + KeyFileBytes(FirstKeyWords(59)),
         true,
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        dir.Write("corword.txt", row.file);
        SysFault fault({SysFault::Call::Read, native::DeviceError, "corword.txt", 1});
        if (row.fails) {
            try {
                LoadAnswerKey(dir.File("corword.txt"));
                ADD_FAILURE() << "no IoError";
            } catch (const IoError& e) {
                EXPECT_EQ(e.Code(), 1117);
            }
            EXPECT_EQ(fault.Failures(), 1);
        } else {
            EXPECT_EQ(Cells(LoadAnswerKey(dir.File("corword.txt"))), PerfectSheet(row.words));
            EXPECT_EQ(fault.Failures(), 0);
        }
    }
}

}  // namespace
}  // namespace woordreeks
