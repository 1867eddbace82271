// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/AnswerKeyFile.h"

#include "core/Answers.h"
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
#include <vector>

namespace woordreeks {
namespace {

namespace native = testing::native;
using testing::FirstKeyWords;
using testing::KeyFileBytes;
using testing::KeyWords;
using testing::PerfectSheet;
using testing::StandardKeyWord;
using testing::SysFault;
using testing::TempDir;

const std::string Eof = "\x1A";
constexpr std::size_t Block = BufferedReader::BlockSize;

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// All 90 cells as texts in line order, so that a mismatch shows where it is.
// A key read right holds each word where PerfectSheet puts it.
Windows1252BoxTexts Cells(const WordGrid& grid) {
    Windows1252BoxTexts cells;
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
