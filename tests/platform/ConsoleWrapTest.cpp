// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ConsoleWrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace woordreeks {
namespace {

using Lines = std::vector<std::string>;

TEST(ConsoleWrapTest, BreaksBetweenWordsNeverInsideOne) {
    struct Row {
        const char* name;
        std::string text;
        int columns;
        Lines lines;
    };
    const Row rows[] = {
        {"short enough", "the file is there", 40, {"the file is there"}},
        {"a line of columns - 1 characters stays whole", "aaaa bbbb", 10, {"aaaa bbbb"}},
        {"a line that would fill the last column breaks", "aaaa bbbbb", 10, {"aaaa", "  bbbbb"}},
        {"words move on whole",
         "the save would stop with an error before it wrote",
         20,
         {"the save would stop", "  with an error", "  before it wrote"}},
        {"punctuation goes with its word",
         "first, second; (third) fourth.",
         16,
         {"first, second;", "  (third)", "  fourth."}},
        {"an apostrophe inside a word",
         "the shortcut's folder",
         16,
         {"the shortcut's", "  folder"}},
        {"letters beyond ASCII count one column each",
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9 \xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9 caf\xC3\xA9",
         11,
         {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9 \xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "  caf\xC3\xA9"}},
        // A word next to a file name, a path or an option stays with it.
        {"a command stays on one line",
         "make it readable: chmod u+r ketres.txt now or later",
         24,
         {"make it readable:", "  chmod u+r ketres.txt now", "  or later"}},
        {"a quoted path with blanks stays whole",
         "remove it: rm -- '/lab/my own study folder/x' then go on",
         24,
         {"remove it:", "  rm -- '/lab/my own study folder/x' then", "  go on"}},
        {"quoted words of prose stay together",
         "it would stop with \"File not found.\" at once",
         24,
         {"it would stop with", "  \"File not found.\" at", "  once"}},
        {"a piece longer than a line has a line of its own",
         "look in the folder /a/very/long/path/that/does/not/fit at once",
         20,
         {"look in the", "  folder /a/very/long/path/that/does/not/fit at", "  once"}},
        {"the first piece longer than a line",
         "/a/very/long/path/that/does/not/fit is gone",
         20,
         {"/a/very/long/path/that/does/not/fit is", "  gone"}},
        {"leading blanks stay, continuations are indented further",
         "  --flag   one row per answer box",
         20,
         {"  --flag   one row", "    per answer box"}},
        {"blanks inside a piece stay as they are", "a  b.txt  c", 10, {"a  b.txt  c"}},
        {"too narrow to wrap", "some words here", 9, {"some words here"}},
        {"nothing", "", 40, {""}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(WrapForConsole(row.text, row.columns), row.lines);
    }
}

// However narrow the console, the lines hold the text as it was, blank for
// blank; from 24 columns on, which its longest piece that may not be broken
// ("word 'koffie' holds") fits with the indent, no line is wider than the
// console allows.
TEST(ConsoleWrapTest, TheWordsAreKeptAndTheLinesFit) {
    const std::string text =
        "corword.txt line 12: error: the key word 'koffie' holds small letters, so no typed "
        "answer can ever match it, since the program turns every answer into capitals before "
        "it compares. To fix: write the word in capitals, as KOFFIE";
    for (int columns = 10; columns <= 120; ++columns) {
        SCOPED_TRACE(columns);
        const Lines lines = WrapForConsole(text, columns);
        std::string joined;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::string line = lines[i];
            if (i > 0) {
                ASSERT_TRUE(line.starts_with("  ")) << line;
                line = " " + line.substr(2);
            }
            if (columns >= 24) {
                EXPECT_LE(lines[i].size(), static_cast<std::size_t>(columns) - 1) << lines[i];
            }
            joined += line;
        }
        EXPECT_EQ(joined, text);
    }
}

}  // namespace
}  // namespace woordreeks
