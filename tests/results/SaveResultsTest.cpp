// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/SaveResults.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace woordreeks {
namespace {

using testing::TempDir;

const ScoreSet Example{52, 47, 38, 14, 12, 12};
const std::string ExampleFields = "52,47,38,14,12,12,\r\n";
const std::string ExampleLines = "52\r\n47\r\n38\r\n14\r\n12\r\n12\r\n";

struct Files {
    TempDir dir;
    SheetFiles paths = SheetFiles::In(dir.path());
    SaveRun run;
    // No antwoord.txt in the folder: the words are never asked for.
    WordGrid key;
    Windows1252BoxTexts typed;

    Files(const std::string& table, const std::string& record) {
        dir.Write("ketres.txt", table);
        dir.Write("vketres.txt", record);
    }
    std::string Table() const { return dir.Read("ketres.txt"); }
    std::string Record() const { return dir.Read("vketres.txt"); }
};

// The record's lines become the fields of the results line; its scores then
// begin a line of their own, after a line end where its last line has none,
// unless a Ctrl-Z where a line begins has ended its text: readers see nothing
// after that, and the scores follow it directly, as they always have.
TEST(SaveResultsTest, ParticipantLinesBecomeFieldsOfTheResultsLine) {
    struct Row {
        const char* name;
        std::string record;
        std::string fields;   // what comes before the six scores
        std::string lineEnd;  // what the record gets before its scores
    };
    const std::string longLine(3 * 1024 * 1024 + 17, 'L');
    const Row rows[] = {
        {"empty file", "", "", ""},
        {"one line without line end", "P017", "P017,", "\r\n"},
        {"three lines, the last empty", "P017\r\n23\r\n\r\n", "P017,23,,", ""},
        {"LF alone reads like CR LF", "P017\n23\n\n", "P017,23,,", ""},
        {"a CR inside a line is dropped", "P0\r17\r\n2\r\r3\r\n", "P017,23,", ""},
        {"a CR at the very end is dropped", "P017\r", "P017,", "\n"},
        {"Ctrl-Z where the third line begins",
         "A\r\nB\r\n\x1A"
         "C\r\nD\r\n",
         "A,B,", ""},
        {"Ctrl-Z where a line begins, then bytes without a line end",
         "A\r\n\x1A"
         "C",
         "A,", ""},
        {"Ctrl-Z where the last line begins", "A\r\n\x1A", "A,", ""},
        {"Ctrl-Z as the first byte", "\x1AP017\r\n", "", ""},
        {"Ctrl-Z inside a line is an ordinary byte", "A\x1AZ\r\nB", "A\x1AZ,B,", "\r\n"},
        {"Ctrl-Z that ends the last line is text", "A\r\nB\x1A", "A,B\x1A,", "\r\n"},
        {"commas spread a line over fields", "a,b\r\nc", "a,b,c,", "\r\n"},
        {"empty lines give empty fields", "\r\n\nX\n", ",,X,", ""},
        {"bytes above 127, quotes and tabs stay", "caf\xE9 \"x\"\tq\n", "caf\xE9 \"x\"\tq,", ""},
        {"a line of several megabytes", longLine + "\nB", longLine + ",B,", "\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Files files("", row.record);
        SaveResults(Example, {files.key, files.typed}, files.run, files.paths);
        EXPECT_EQ(files.Table(), row.fields + ExampleFields);
        EXPECT_EQ(files.Record(), row.record + row.lineEnd + ExampleLines);
    }
}

TEST(SaveResultsTest, TheExampleLinesByteForByte) {
    Files files("", "");
    SaveResults(Example, {files.key, files.typed}, files.run, files.paths);
    EXPECT_EQ(files.Table().size(), 20u);
    EXPECT_EQ(files.Record().size(), 24u);
    // Spelled out rather than built from the constants above, so that a
    // change to both cannot hide a change of format.
    EXPECT_EQ(files.Table(), "52,47,38,14,12,12,\r\n");
    EXPECT_EQ(files.Record(), "52\r\n47\r\n38\r\n14\r\n12\r\n12\r\n");
}

// Every byte stays; the new line begins a line of its own, after a line
// end where the table's last line has none (a Ctrl-Z there is part of it).
TEST(SaveResultsTest, TheResultsTableKeepsEveryByteItHad) {
    struct Row {
        const char* name;
        std::string table;
        std::string lineEnd;
    };
    const Row rows[] = {
        {"earlier lines", "P001,1,2,3,4,5,6,\r\n", ""},
        {"ends in Ctrl-Z", "P001,1,2,3,4,5,6,\r\n\x1A", "\r\n"},
        {"no line break at the end", "P001,1,2", "\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Files files(row.table, "P017\r\n");
        SaveResults(Example, {files.key, files.typed}, files.run, files.paths);
        EXPECT_EQ(files.Table(), row.table + row.lineEnd + "P017," + ExampleFields);
    }
}

TEST(SaveResultsTest, ScoresAreWrittenInPlainDecimal) {
    Files files("", "");
    SaveResults(ScoreSet{0, 60, 7, 0, 20, -3}, {files.key, files.typed}, files.run, files.paths);
    EXPECT_EQ(files.Table(), "0,60,7,0,20,-3,\r\n");
    EXPECT_EQ(files.Record(), "0\r\n60\r\n7\r\n0\r\n20\r\n-3\r\n");
}

}  // namespace
}  // namespace woordreeks
