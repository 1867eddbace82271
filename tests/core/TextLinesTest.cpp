// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TextLines.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace woordreeks
