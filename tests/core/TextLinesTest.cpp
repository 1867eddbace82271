// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TextLines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace woordreeks {
namespace {

// The lines of bytes as the splitter tells them apart, fed in runs of
// runSize: each line with "|" for its LF, "#" where a Ctrl-Z ends the file.
std::vector<std::string> Lines(std::string_view bytes, CtrlZRule ctrlZ, std::size_t runSize) {
    LineSplitter lines(ctrlZ);
    std::vector<std::string> out;
    std::string line;
    while (!bytes.empty() && !lines.EndOfFile()) {
        const std::size_t used = lines.Split(
            bytes.substr(0, runSize),
            [&](char byte) {
                line += byte;
                return true;
            },
            [] { return true; },
            [&] {
                out.push_back(line + "|");
                line.clear();
                return true;
            });
        bytes.remove_prefix(used);
    }
    if (lines.EndOfFile()) {
        out.push_back("#");
        EXPECT_EQ(lines.Split(
                      "more", [](char) { return true; }, [] { return true; }, [] { return true; }),
                  0u);
    } else if (lines.InLine()) {
        out.push_back(line);
    }
    return out;
}

// As Lines, through SplitChunks; also checks that no chunk is empty or holds
// a CR or an LF, and that nothing is taken once a Ctrl-Z has ended the file.
std::vector<std::string> ChunkLines(std::string_view bytes, CtrlZRule ctrlZ, std::size_t runSize) {
    LineSplitter lines(ctrlZ);
    std::vector<std::string> out;
    std::string line;
    while (!bytes.empty() && !lines.EndOfFile()) {
        const std::size_t used = lines.SplitChunks(
            bytes.substr(0, runSize),
            [&](std::string_view chunk) {
                EXPECT_FALSE(chunk.empty());
                EXPECT_EQ(chunk.find_first_of("\r\n"), std::string_view::npos);
                line += chunk;
            },
            [] {},
            [&] {
                out.push_back(line + "|");
                line.clear();
            });
        bytes.remove_prefix(used);
    }
    if (lines.EndOfFile()) {
        out.push_back("#");
        EXPECT_EQ(lines.SplitChunks(
                      "more", [](std::string_view) {}, [] {}, [] {}),
                  0u);
    } else if (lines.InLine()) {
        out.push_back(line);
    }
    return out;
}

TEST(LineSplitterTest, LinesOfBytes) {
    using L = std::vector<std::string>;
    struct Row {
        const char* name;
        std::string bytes;
        L record;  // CtrlZRule::EndsFile
        L other;   // CtrlZRule::IsText
    };
    const Row rows[] = {
        {"empty file", "", {}, {}},
        {"CR LF lines", "AB\r\nC\r\n", {"AB|", "C|"}, {"AB|", "C|"}},
        {"the last line needs no LF", "AB\nC", {"AB|", "C"}, {"AB|", "C"}},
        {"an empty line", "\n\n", {"|", "|"}, {"|", "|"}},
        {"a lone CR ends no line", "A\rB\n", {"AB|"}, {"AB|"}},
        {"a CR alone is an empty last line", "A\n\r", {"A|", ""}, {"A|", ""}},
        {"Ctrl-Z where a line begins", "A\n\x1A\nB\n", {"A|", "#"}, {"A|", "\x1A|", "B|"}},
        {"Ctrl-Z as the first byte",
         "\x1A"
         "A",
         {"#"},
         {"\x1A"
          "A"}},
        {"Ctrl-Z inside a line", "A\x1A\n", {"A\x1A|"}, {"A\x1A|"}},
        {"Ctrl-Z after a CR at a line's start", "\r\x1A\n", {"\x1A|"}, {"\x1A|"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (std::size_t runSize : {std::size_t{1}, std::size_t{2}, row.bytes.size() + 1}) {
            EXPECT_EQ(Lines(row.bytes, CtrlZRule::EndsFile, runSize), row.record);
            EXPECT_EQ(Lines(row.bytes, CtrlZRule::IsText, runSize), row.other);
            EXPECT_EQ(ChunkLines(row.bytes, CtrlZRule::EndsFile, runSize), row.record);
            EXPECT_EQ(ChunkLines(row.bytes, CtrlZRule::IsText, runSize), row.other);
        }
    }
}

// A call that says stop has its byte taken, and the next run goes on from
// there; once a Ctrl-Z has ended the file, nothing more is taken.
TEST(LineSplitterTest, StopsWhereACallSaysSo) {
    LineSplitter lines(CtrlZRule::EndsFile);
    std::string seen;
    auto text = [&](char byte) {
        seen += byte;
        return byte != 'B';
    };
    auto cr = [&] {
        seen += 'r';
        return true;
    };
    auto lineEnd = [&] {
        seen += '|';
        return false;
    };
    EXPECT_EQ(lines.Split("AB\r\nC", text, cr, lineEnd), 2u);
    EXPECT_TRUE(lines.InLine());
    EXPECT_EQ(lines.Split("\r\nC", text, cr, lineEnd), 2u);
    EXPECT_FALSE(lines.InLine());
    EXPECT_EQ(lines.Split("\x1A\n", text, cr, lineEnd), 0u);
    EXPECT_TRUE(lines.EndOfFile());
    EXPECT_EQ(seen, "ABr|");
}

// A Ctrl-Z that ends the file right after an LF leaves no line begun, whether
// the LF came in the same run or the line began in an earlier one.
TEST(TextLinesTest, ACtrlZAfterAnLfEndsTheFileBetweenLines) {
    for (const char* first : {"A", ""}) {
        SCOPED_TRACE(first);
        LineSplitter lines(CtrlZRule::EndsFile);
        std::string seen;
        auto text = [&](std::string_view t) { seen += t; };
        auto cr = [] {};
        auto lineEnd = [&] { seen += '|'; };
        lines.SplitChunks(first, text, cr, lineEnd);
        lines.SplitChunks(
            "\n\x1A"
            "B",
            text, cr, lineEnd);
        EXPECT_TRUE(lines.EndOfFile());
        EXPECT_FALSE(lines.InLine());
        EXPECT_EQ(seen, std::string(first) + "|");
    }
}

// Bytes long enough for the block-wise scan, with CRs, LFs and Ctrl-Zs at
// every offset within a block, among bytes that differ from them by one bit
// or by one, which a careless word test takes for them.
std::string MixedBytes(std::uint32_t seed, std::size_t size) {
    static constexpr char Bytes[] = {'\r',   '\n',   '\r',   '\n',   CtrlZ,  'a',
                                     'b',    '\x8A', '\x8D', '\x0B', '\x0E', '\x0C',
                                     '\x09', '\xFF', '\x00', '\x1B', '\x9A', ','};
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(Bytes) - 1);
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i) {
        bytes += Bytes[pick(random)];
    }
    return bytes;
}

// SplitChunks finds the same lines as Split, however the runs split the bytes:
// a CR LF split between runs, a Ctrl-Z at a line's start in a later run, a
// last line without LF.
TEST(LineSplitterTest, ChunksGiveTheLinesOfBytesInAnyRuns) {
    const std::string edges[] = {
        std::string(20, 'a') + "\r\n" + std::string(20, 'b') + "\r\n\x1A" + "c\n",
        std::string(15, 'a') + "\r\n" + std::string(30, 'b'),
        std::string(16, 'a') + "\n\x1A" + std::string(16, 'b') + "\r",
        std::string(40, 'a') + "\r\r\r\n\n\r\x1A\n" + std::string(9, 'b'),
    };
    std::vector<std::string> cases(std::begin(edges), std::end(edges));
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        cases.push_back(MixedBytes(seed, 97));
    }
    for (const std::string& bytes : cases) {
        for (std::size_t runSize = 1; runSize <= bytes.size(); ++runSize) {
            SCOPED_TRACE(testing::PrintToString(bytes) + " in runs of " + std::to_string(runSize));
            for (CtrlZRule ctrlZ : {CtrlZRule::EndsFile, CtrlZRule::IsText}) {
                ASSERT_EQ(ChunkLines(bytes, ctrlZ, runSize), Lines(bytes, ctrlZ, runSize));
            }
        }
    }
}

// The scan by words, which machines without SSE2 use for every byte and the
// others for the last few of a run, finds every CR and LF in order, at every
// alignment, and stops where it is told.
TEST(LineSplitterTest, TheScanByWordsFindsEveryCrAndLf) {
    const std::string bytes = MixedBytes(7, 200);
    for (std::size_t from = 0; from < 16; ++from) {
        const char* const begin = bytes.data() + from;
        const char* const end = bytes.data() + bytes.size();
        std::vector<const char*> expected;
        for (const char* p = begin; p != end; ++p) {
            if (*p == '\r' || *p == '\n') {
                expected.push_back(p);
            }
        }
        ASSERT_GT(expected.size(), 3u);
        std::vector<const char*> byWords;
        std::vector<const char*> fast;
        EXPECT_EQ(text_lines_detail::ForEachCrOrLfByWords(begin, end,
                                                          [&](const char* p) {
                                                              byWords.push_back(p);
                                                              return true;
                                                          }),
                  end);
        EXPECT_EQ(text_lines_detail::ForEachCrOrLf(begin, end,
                                                   [&](const char* p) {
                                                       fast.push_back(p);
                                                       return true;
                                                   }),
                  end);
        EXPECT_EQ(byWords, expected);
        EXPECT_EQ(fast, expected);
        const char* const third = expected[2];
        EXPECT_EQ(text_lines_detail::ForEachCrOrLfByWords(
                      begin, end, [&](const char* p) { return p != third; }),
                  third);
        EXPECT_EQ(
            text_lines_detail::ForEachCrOrLf(begin, end, [&](const char* p) { return p != third; }),
            third);
    }
}

}  // namespace
}  // namespace woordreeks
