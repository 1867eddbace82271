// SPDX-License-Identifier: GPL-3.0-or-later
// The participant record is copied a read block at a time and its fields are
// written several blocks at a time: lines that the block edges split must come
// out as if the file were read in one piece.
#include "results/SaveResults.h"

#include "platform/ByteSource.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace woordreeks {
namespace {

using testing::TempDir;

constexpr std::size_t Block = BufferedReader::BlockSize;
const ScoreSet Example{52, 47, 38, 14, 12, 12};
const std::string ExampleFields = "52,47,38,14,12,12,\r\n";

std::string ShortLines(std::size_t bytes, const char* lineEnd, std::string* fields) {
    std::string lines;
    for (int n = 0; lines.size() < bytes; ++n) {
        const std::string text = "P017 regel " + std::to_string(n);
        lines += text + lineEnd;
        *fields += text + ",";
    }
    return lines;
}

TEST(SaveResultsBlocksTest, LinesSplitByTheReadBlocksComeOutWhole) {
    struct Row {
        const char* name;
        std::string record;
        std::string fields;
    };
    const std::string a(Block - 1, 'a');  // the next byte is the last of the first block
    std::string manyCrLf;
    std::string manyLf;
    const std::string crLfLines = ShortLines(5 * Block + 100, "\r\n", &manyCrLf);
    const std::string lfLines = ShortLines(9 * Block + 7, "\n", &manyLf);
    const Row rows[] = {
        {"CR LF split between blocks", a + "\r\nB\r\n", a + ",B,"},
        {"LF ends the first block, Ctrl-Z begins the next",
         a + "\n\x1A"
             "C\r\n",
         a + ","},
        {"CR ends the first block, LF and Ctrl-Z begin the next",
         a + "\r\n\x1A"
             "C\r\n",
         a + ","},
        {"Ctrl-Z after a CR that ends the first block is text", a + "\r\x1A\n", a + "\x1A,"},
        {"a last line without LF that crosses the edge", a + "bcdef", a + "bcdef,"},
        {"a short line that ends at the block's last byte",
         std::string(Block - 10, 'a') + "\r\nabcdefg\r\nh",
         std::string(Block - 10, 'a') + ",abcdefg,h,"},
        {"an empty file", "", ""},
        {"a Ctrl-Z that is the first byte of the third block",
         std::string(2 * Block - 2, 'a') + "\r\n\x1A", std::string(2 * Block - 2, 'a') + ","},
        {"short CR LF lines over several blocks", crLfLines, manyCrLf},
        {"short LF lines over more blocks than are written at once", lfLines, manyLf},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        dir.Write("ketres.txt", "P001,1,2,3,4,5,6,\r\n");
        dir.Write("vketres.txt", row.record);
        // No antwoord.txt in the folder: the words are never asked for.
        const WordGrid key;
        const Windows1252BoxTexts typed;
        SaveRun run;
        SaveResults(Example, {key, typed}, run, SheetFiles::In(dir.path()));
        EXPECT_EQ(dir.Read("ketres.txt"), "P001,1,2,3,4,5,6,\r\n" + row.fields + ExampleFields);
    }
}

}  // namespace
}  // namespace woordreeks
