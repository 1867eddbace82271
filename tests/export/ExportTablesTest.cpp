// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ExportTables.h"

#include "core/TestLayout.h"
#include "export/AnswerFileFixture.h"
#include "export/AnswerFileReader.h"
#include "export/ExportMessages.h"
#include "platform/ByteSource.h"
#include "support/RandomGrids.h"
#include "support/SheetData.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace woordreeks {
namespace {

using testing::FixtureLine;
using testing::FixtureSheet;
using testing::KeyWords;
using testing::LongRow;
using testing::ParseTable;
using testing::ReadTable;

struct ExportRun {
    std::string bytes;
    ReadTable table;
    std::vector<std::string> messages;
    ExportCounts counts;
};

ExportRun Export(std::string_view file, ExportOptions options = {}) {
    ExportRun run;
    run.counts =
        ExportAnswerFile(file, "antwoord.txt", options,
                         {[&](std::string_view bytes) { run.bytes += bytes; },
                          [&](std::string_view message) { run.messages.emplace_back(message); }});
    run.table = ParseTable(run.bytes);
    return run;
}

ExportOptions PerSheet(int tolerance = 1) {
    return {TableKind::PerSheet, tolerance};
}

std::vector<std::string> Column(const ReadTable& table, std::string_view name) {
    std::vector<std::string> cells;
    for (std::size_t row = 0; row < table.rows.size(); ++row) {
        cells.push_back(table.Cell(row, name));
    }
    return cells;
}

TEST(ExportTablesTest, HeadersAndRowEnds) {
    const ExportRun longRun = Export(FixtureLine({}));
    EXPECT_TRUE(longRun.bytes.starts_with(
        "source_line,record_1,line,box,set_size,block,typed,answer,key,right_position,"
        "any_position,distance\r\n"
        "1,P001,1,1,3,1,W01,W01,W01,1,1,0\r\n"))
        << longRun.bytes.substr(0, 200);
    EXPECT_EQ(longRun.table.rows.size(), static_cast<std::size_t>(BoxTotal));

    const ExportRun perSheet = Export(FixtureLine({}), PerSheet());
    EXPECT_EQ(perSheet.bytes,
              "source_line,record_1,"
              "saved_AnyPositionScore,saved_RightPositionScore,saved_SpanScore,"
              "saved_SpanScoreBlock1,saved_SpanScoreBlock2,saved_SpanScoreBlock3,"
              "recomputed_AnyPositionScore,recomputed_RightPositionScore,recomputed_SpanScore,"
              "recomputed_SpanScoreBlock1,recomputed_SpanScoreBlock2,recomputed_SpanScoreBlock3,"
              "scores_agree,"
              "tolerant_AnyPositionScore,tolerant_RightPositionScore,tolerant_SpanScore,"
              "tolerant_SpanScoreBlock1,tolerant_SpanScoreBlock2,tolerant_SpanScoreBlock3\r\n"
              "1,P001,60,60,60,20,20,20,60,60,60,20,20,20,1,60,60,60,20,20,20\r\n");
}

TEST(ExportTablesTest, FieldsComeOutAsUtf8TextWhateverTheyHold) {
    struct Row {
        const char* name;
        std::vector<std::string> record;  // Windows-1252
        std::string typed;                // Windows-1252, in line 3 box 2
        std::vector<std::string> recordCells;
        std::string typedCell;
        std::string answerCell;
    };
    const Row rows[] = {
        {"a comma in a record line",
         {"P001", "Amsterdam, NL"},
         "boom",
         {"P001", "Amsterdam, NL"},
         "boom",
         "BOOM"},
        {"double quotes and an accent in a record line",
         {"P003 \"\xC9mile\""},
         "",
         {"P003 \"\xC3\x89mile\""},
         "",
         ""},
        {"an empty record line", {"P1", "", "x"}, "", {"P1", "", "x"}, "", ""},
        {"a comma in a typed text", {"P1"}, "a,b", {"P1"}, "a,b", "A,B"},
        {"double quotes in a typed text", {"P1"}, "zeg \"ja\"", {"P1"}, "zeg \"ja\"", "ZEG\"JA\""},
        {"CR LF in a typed text", {"P1"}, "ijs\r\nbal", {"P1"}, "ijs\r\nbal", "IJS\r\nBAL"},
        {"a lone LF and CR in a typed text", {"P1"}, "a\nb\rc", {"P1"}, "a\nb\rc", "A\nB\rC"},
        {"an accented letter stays small",
         {"Zo\xEB"},
         "caf\xE9",
         {"Zo\xC3\xAB"},
         "caf\xC3\xA9",
         "CAF\xC3\xA9"},
        {"the euro sign", {"P1"}, "\x80", {"P1"}, "\xE2\x82\xAC", "\xE2\x82\xAC"},
        {"a byte the code page leaves unassigned", {"P1"}, "\x81", {"P1"}, "\xC2\x81", "\xC2\x81"},
        {"an empty box", {"P1"}, "", {"P1"}, "", ""},
        {"a box of blanks", {"P1"}, "   ", {"P1"}, "   ", ""},
        {"a text longer than ten", {"P1"}, "abcdefghijkl", {"P1"}, "abcdefghijkl", "ABCDEFGHIJ"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FixtureSheet sheet;
        sheet.record = row.record;
        sheet.typed[BoxIndex(3, 2)] = row.typed;
        for (const ExportOptions& options : {ExportOptions{}, PerSheet()}) {
            const ExportRun run = Export(FixtureLine(sheet), options);
            EXPECT_TRUE(run.messages.empty());
            EXPECT_EQ(run.counts.exported, 1);
            const std::size_t at = options.table == TableKind::Long ? LongRow(0, 3, 2) : 0;
            for (std::size_t n = 0; n < row.recordCells.size(); ++n) {
                EXPECT_EQ(run.table.Cell(at, "record_" + std::to_string(n + 1)),
                          row.recordCells[n]);
            }
            if (options.table == TableKind::Long) {
                EXPECT_EQ(run.table.Cell(at, "typed"), row.typedCell);
                EXPECT_EQ(run.table.Cell(at, "answer"), row.answerCell);
                EXPECT_EQ(run.table.Cell(at, "key"), "W07");
            }
        }
    }
}

TEST(ExportTablesTest, RecordsOfDifferentLengthsGetTheColumnsOfTheLongest) {
    FixtureSheet none;
    none.record = {};
    FixtureSheet one;
    one.record = {"P002"};
    FixtureSheet three;
    three.record = {"P003", "30", "V"};
    const std::string file = FixtureLine(none) + FixtureLine(one) + FixtureLine(three);
    for (const ExportOptions& options : {ExportOptions{}, PerSheet()}) {
        const ExportRun run = Export(file, options);
        EXPECT_EQ(run.counts.exported, 3);
        const std::size_t perSheet = options.table == TableKind::Long ? BoxTotal : 1;
        ASSERT_EQ(run.table.rows.size(), 3 * perSheet);
        EXPECT_EQ(std::vector<std::string>(run.table.header.begin(), run.table.header.begin() + 5),
                  (std::vector<std::string>{
                      "source_line", "record_1", "record_2", "record_3",
                      options.table == TableKind::Long ? "line" : "saved_AnyPositionScore"}));
        const std::vector<std::vector<std::string>> records = {
            {"", "", ""}, {"P002", "", ""}, {"P003", "30", "V"}};
        for (std::size_t sheet = 0; sheet < 3; ++sheet) {
            // The sheet's first row and its last.
            for (std::size_t row : {sheet * perSheet, sheet * perSheet + perSheet - 1}) {
                EXPECT_EQ(run.table.Cell(row, "source_line"), std::to_string(sheet + 1));
                for (std::size_t n = 0; n < 3; ++n) {
                    EXPECT_EQ(run.table.Cell(row, "record_" + std::to_string(n + 1)),
                              records[sheet][n]);
                }
            }
        }
    }
    // Without any record line there is no record column at all.
    const ExportRun bare = Export(FixtureLine(none));
    EXPECT_TRUE(bare.bytes.starts_with("source_line,line,box,")) << bare.bytes.substr(0, 80);
}

TEST(ExportTablesTest, BoxColumnsComeFromTheProgramsOwnScoring) {
    FixtureSheet sheet;
    sheet.keyWords = KeyWords({{1, "BOOM"}, {2, "FIETS"}, {3, "HUIS"}});
    const char* const typed[BoxCount] = {"boom", "fiest", "boom", "huis", "", ""};
    for (int box = 1; box <= BoxCount; ++box) {
        sheet.typed[BoxIndex(1, box)] = typed[box - 1];
    }
    const ExportRun run = Export(FixtureLine(sheet));
    struct Box {
        const char* key;
        const char* right;
        const char* any;
        const char* distance;
    };
    const Box expected[BoxCount] = {
        {"BOOM", "1", "1", "0"},   // in place
        {"FIETS", "0", "0", "1"},  // two letters swapped: no word of the line
        {"HUIS", "0", "0", "4"},   // a repeat of box 1 is credited once
        {"", "0", "1", ""},        // beyond the set size: anywhere on the line
        {"", "0", "0", ""},       {"", "0", "0", ""},
    };
    for (int box = 1; box <= BoxCount; ++box) {
        SCOPED_TRACE("box " + std::to_string(box));
        const std::size_t row = LongRow(0, 1, box);
        const Box& want = expected[box - 1];
        EXPECT_EQ(run.table.Cell(row, "line"), "1");
        EXPECT_EQ(run.table.Cell(row, "box"), std::to_string(box));
        EXPECT_EQ(run.table.Cell(row, "set_size"), "3");
        EXPECT_EQ(run.table.Cell(row, "block"), "1");
        EXPECT_EQ(run.table.Cell(row, "key"), want.key);
        EXPECT_EQ(run.table.Cell(row, "right_position"), want.right);
        EXPECT_EQ(run.table.Cell(row, "any_position"), want.any);
        EXPECT_EQ(run.table.Cell(row, "distance"), want.distance);
    }
    // Over the whole sheet the columns add up to the scores.
    int right = 0;
    int any = 0;
    for (const std::string& cell : Column(run.table, "right_position")) {
        right += std::stoi(cell);
    }
    for (const std::string& cell : Column(run.table, "any_position")) {
        any += std::stoi(cell);
    }
    const ExportRun perSheet = Export(FixtureLine(sheet), PerSheet());
    EXPECT_EQ(std::to_string(right), perSheet.table.Cell(0, "recomputed_RightPositionScore"));
    EXPECT_EQ(std::to_string(any), perSheet.table.Cell(0, "recomputed_AnyPositionScore"));
    EXPECT_EQ(any, 59);
    EXPECT_EQ(right, 58);
    EXPECT_EQ(Column(run.table, "set_size").at(LongRow(0, 14, 6)), "6");
    EXPECT_EQ(Column(run.table, "block").at(LongRow(0, 14, 6)), "3");
}

TEST(ExportTablesTest, DamagedLinesAreNamedAndLeftOutAndTheOthersExported) {
    const std::string first = FixtureLine({});
    FixtureSheet third;
    third.record = {"P003"};
    // The fields of a good line after its record, none of them quoted.
    FixtureSheet noRecord;
    noRecord.record = {};
    const std::string tail = FixtureLine(noRecord);
    FixtureSheet badScore;
    badScore.record = {"P002"};
    std::string badScoreLine = FixtureLine(badScore);
    badScoreLine.replace(badScoreLine.rfind(",20\r\n"), 5, ",2O\r\n");
    FixtureSheet quoted;
    quoted.record = {"P003 \"x\""};

    struct Row {
        const char* name;
        std::string file;
        std::vector<std::string> messages;
        std::vector<std::string> exportedLines;
    };
    const Row rows[] = {
        {"too few fields",
         first + "P002,a,b\r\n" + FixtureLine(third),
         {"antwoord.txt line 2: error: 3 fields, fewer than the 156 that end every line"},
         {"1", "3"}},
        {"an empty line",
         first + "\r\n" + FixtureLine(third),
         {"antwoord.txt line 2: error: the line is empty"},
         {"1", "3"}},
        {"a score that is not a number",
         first + badScoreLine + FixtureLine(third),
         {"antwoord.txt line 2: error: field 157, score 6 (SpanScoreBlock3), is '2O', not a "
          "whole number"},
         {"1", "3"}},
        {"a double quote inside a field",
         first + "P0\"02," + tail + FixtureLine(third),
         {"antwoord.txt line 2: error: field 1 holds a double quote but does not begin with one"},
         {"1", "3"}},
        {"text after a closing quote",
         first + "\"P002\"x," + tail + FixtureLine(third),
         {"antwoord.txt line 2: error: field 1 goes on after its closing double quote"},
         {"1", "3"}},
        {"a CR inside a field",
         first + "P0\r02," + tail + FixtureLine(third),
         {"antwoord.txt line 2: error: field 1 holds a CR outside double quotes"},
         {"1", "3"}},
        {"an unterminated quote takes no later line with it",
         first + "\"P002," + tail + FixtureLine(third),
         {"antwoord.txt line 2: error: field 1 opens a double quote that is never closed"},
         {"1", "3"}},
        {"a lost quote swallows the next line up to its quoted field",
         first + "\"P002," + tail + FixtureLine(quoted),
         {"antwoord.txt line 2: error: field 1 (on line 3) goes on after its closing double quote"},
         {"1", "3"}},
        {"a lost quote makes a field of two lines",
         first + "\"P002\r\nx\"," + tail + FixtureLine(third),
         {"antwoord.txt line 2: error: field 1 holds a line break, which no participant record "
          "line or key word holds",
          "antwoord.txt line 3: error: field 1 holds a double quote but does not begin with one"},
         {"1", "4"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (const ExportOptions& options : {ExportOptions{}, PerSheet()}) {
            const ExportRun run = Export(row.file, options);
            ASSERT_EQ(run.messages.size(), row.messages.size() + 1)
                << ::testing::PrintToString(run.messages);
            for (std::size_t n = 0; n < row.messages.size(); ++n) {
                EXPECT_TRUE(run.messages[n].starts_with(row.messages[n])) << run.messages[n];
                EXPECT_TRUE(run.messages[n].ends_with("left out") ||
                            run.messages[n].ends_with("read on their own"))
                    << run.messages[n];
            }
            EXPECT_EQ(run.messages.back(), "antwoord.txt: " + std::to_string(row.messages.size()) +
                                               (row.messages.size() == 1 ? " line" : " lines") +
                                               " left out, 2 sheets exported");
            EXPECT_EQ(run.counts.skipped, static_cast<int>(row.messages.size()));
            EXPECT_EQ(run.counts.exported, 2);
            std::vector<std::string> lines;
            for (std::size_t n = 0; n < run.table.rows.size();
                 n += options.table == TableKind::Long ? BoxTotal : 1) {
                lines.push_back(run.table.Cell(n, "source_line"));
            }
            EXPECT_EQ(lines, row.exportedLines);
        }
    }
}

TEST(ExportTablesTest, LineEndsAndTheEndOfTheFile) {
    FixtureSheet second;
    second.record = {"P002"};
    std::string lfOnly = FixtureLine({}) + FixtureLine(second);
    for (std::size_t at; (at = lfOnly.find("\r\n")) != std::string::npos;) {
        lfOnly.erase(at, 1);
    }
    std::string noFinalLineEnd = FixtureLine({}) + FixtureLine(second);
    noFinalLineEnd.resize(noFinalLineEnd.size() - 2);
    const std::string full = FixtureLine({}) + FixtureLine(second);
    const std::string expected = Export(full).bytes;
    EXPECT_EQ(Export(lfOnly).bytes, expected);
    EXPECT_EQ(Export(noFinalLineEnd).bytes, expected);
    for (const ExportRun& run : {Export(lfOnly), Export(noFinalLineEnd)}) {
        EXPECT_TRUE(run.messages.empty());
        EXPECT_EQ(run.counts.exported, 2);
        EXPECT_EQ(run.counts.skipped, 0);
    }

    for (const ExportOptions& options : {ExportOptions{}, PerSheet()}) {
        const ExportRun empty = Export("", options);
        EXPECT_EQ(empty.counts.exported, 0);
        EXPECT_EQ(empty.counts.skipped, 0);
        EXPECT_TRUE(empty.messages.empty());
        EXPECT_TRUE(empty.table.rows.empty());
        EXPECT_EQ(empty.table.header.front(), "source_line");
        EXPECT_EQ(empty.table.header.size(), options.table == TableKind::Long ? 11u : 20u);
    }
}

TEST(ExportTablesTest, PerSheetScoresSavedRecomputedAndTolerant) {
    FixtureSheet slips;
    // Line 1 (block 1) with words long enough to forgive a slip; line 2 with
    // words too short for it.
    slips.keyWords = KeyWords({{1, "BOOM"}, {2, "FIETS"}, {3, "HUIS"}, {4, "KAT"}, {5, "PEN"}});
    slips.typed[BoxIndex(1, 1)] = "bom";
    slips.typed[BoxIndex(1, 2)] = "fiest";
    slips.typed[BoxIndex(1, 3)] = "huis";
    slips.typed[BoxIndex(2, 1)] = "kap";
    slips.typed[BoxIndex(2, 2)] = "pen";
    FixtureSheet changed;  // a score changed after the save
    changed.scores = ScoreSet{60, 60, 60, 20, 20, 19};
    struct Row {
        const char* name;
        FixtureSheet sheet;
        int tolerance;
        std::vector<std::string> saved, recomputed;
        std::string agree;
        std::vector<std::string> tolerant;
        std::vector<std::string> messages;
    };
    const std::vector<std::string> all = {"60", "60", "60", "20", "20", "20"};
    const std::vector<std::string> slipped = {"57", "57", "55", "15", "20", "20"};
    const Row rows[] = {
        {"a perfect sheet", {}, 1, all, all, "1", all, {}},
        {"slips forgiven in words of four letters or more",
         slips,
         1,
         slipped,
         slipped,
         "1",
         {"59", "59", "58", "18", "20", "20"},
         {}},
        {"no slip forgiven at tolerance 0", slips, 0, slipped, slipped, "1", slipped, {}},
        {"tolerance 2 forgives no more in words shorter than eight",
         slips,
         2,
         slipped,
         slipped,
         "1",
         {"59", "59", "58", "18", "20", "20"},
         {}},
        {"a changed score is exported and warned of",
         changed,
         1,
         {"60", "60", "60", "20", "20", "19"},
         all,
         "0",
         all,
         {"antwoord.txt line 1: warning: the saved scores (60, 60, 60, 20, 20, 19) are not those "
          "that the line's key words and typed texts give, (60, 60, 60, 20, 20, 20); the line is "
          "exported with both"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ExportRun run = Export(FixtureLine(row.sheet), PerSheet(row.tolerance));
        EXPECT_EQ(run.messages, row.messages);
        EXPECT_EQ(run.counts.skipped, 0);
        ASSERT_EQ(run.table.rows.size(), 1u);
        for (std::size_t n = 0; n < 6; ++n) {
            const std::string name = std::vector<std::string>{
                "AnyPositionScore", "RightPositionScore", "SpanScore",
                "SpanScoreBlock1",  "SpanScoreBlock2",    "SpanScoreBlock3"}[n];
            EXPECT_EQ(run.table.Cell(0, "saved_" + name), row.saved[n]) << name;
            EXPECT_EQ(run.table.Cell(0, "recomputed_" + name), row.recomputed[n]) << name;
            EXPECT_EQ(run.table.Cell(0, "tolerant_" + name), row.tolerant[n]) << name;
        }
        EXPECT_EQ(run.table.Cell(0, "scores_agree"), row.agree);
    }
}

TEST(ExportTablesTest, RecomputedScoresAndCreditsAreTheProgramsOnRandomSheets) {
    std::mt19937 random(4711);
    std::string file;
    std::vector<WordGrid> answerGrids;
    std::vector<WordGrid> keyGrids;
    for (int n = 0; n < 300; ++n) {
        const testing::GridPair grids = testing::RandomGrids(random);
        FixtureSheet sheet;
        sheet.record = {"P" + std::to_string(n)};
        for (int index = 1; index <= KeyWordCount; ++index) {
            const KeyPosition at = KeyWordPosition(index);
            sheet.keyWords[static_cast<std::size_t>(index - 1)] =
                grids.keyGrid.At(at.line, at.word).str();
        }
        // Typed in small letters with a blank, as the scoring's
        // normalisation undoes.
        for (std::size_t box = 0; box < BoxTotal; ++box) {
            const BoxPlace at = BoxAt(box);
            std::string text = grids.answerGrid.At(at.line, at.box).str();
            for (char& byte : text) {
                byte = static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte);
            }
            sheet.typed[box] = text.empty() ? text : " " + text;
        }
        file += FixtureLine(sheet);
        answerGrids.push_back(grids.answerGrid);
        keyGrids.push_back(grids.keyGrid);
    }
    const ExportRun perSheet = Export(file, PerSheet(0));
    const ExportRun longRun = Export(file);
    ASSERT_EQ(perSheet.table.rows.size(), answerGrids.size());
    ASSERT_EQ(longRun.table.rows.size(), answerGrids.size() * BoxTotal);
    for (std::size_t n = 0; n < answerGrids.size(); ++n) {
        SCOPED_TRACE("sheet " + std::to_string(n));
        CreditedBoxes credited;
        const ScoreSet expected = ComputeScores(answerGrids[n], keyGrids[n], credited);
        const auto scores = expected.InOrder();
        for (std::size_t s = 0; s < scores.size(); ++s) {
            const std::string name = ScoreNames[s];
            EXPECT_EQ(perSheet.table.Cell(n, "recomputed_" + name), std::to_string(scores[s]));
            EXPECT_EQ(perSheet.table.Cell(n, "tolerant_" + name), std::to_string(scores[s]));
        }
        EXPECT_EQ(perSheet.table.Cell(n, "scores_agree"), "1");
        for (std::size_t box = 0; box < BoxTotal; ++box) {
            const BoxPlace at = BoxAt(box);
            EXPECT_EQ(longRun.table.Cell(LongRow(n, at.line, at.box), "any_position"),
                      credited[box] ? "1" : "0");
        }
    }
}

TEST(ExportTablesTest, ALineOverTheLimitIsLeftOutAndTheOthersExported) {
    FixtureSheet third;
    third.record = {"P003"};
    // A sheet's line padded, through its record, to the limit and one byte more.
    FixtureSheet padded;
    padded.record = {"P002", ""};
    const std::size_t unpadded = FixtureLine(padded).size();
    struct Row {
        const char* name;
        std::size_t lineBytes;
        std::vector<std::string> messages;
        std::vector<std::string> exportedLines;
    };
    const Row rows[] = {
        {"a line of just the limit", AnswerLineLimit, {}, {"1", "2", "3"}},
        {"a byte more",
         AnswerLineLimit + 1,
         {"antwoord.txt line 2: error: the line is longer than 16 MiB, the most that "
          "woordreeks-export reads as one line (a saved sheet takes a few KB); the line is left "
          "out and the lines after it are read on their own",
          "antwoord.txt: 1 line left out, 2 sheets exported"},
         {"1", "3"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        padded.record[1] = std::string(row.lineBytes - unpadded, 'x');
        const std::string line = FixtureLine(padded);
        ASSERT_EQ(line.size(), row.lineBytes);
        const ExportRun run = Export(FixtureLine({}) + line + FixtureLine(third), PerSheet());
        EXPECT_EQ(run.messages, row.messages);
        EXPECT_EQ(Column(run.table, "source_line"), row.exportedLines);
    }
}

TEST(ExportTablesTest, CountsTheTextCellsThatASpreadsheetTakesForFormulas) {
    struct Row {
        const char* name;
        std::vector<std::string> record;
        std::string typed;  // in line 1 box 4, beyond the set size
        std::string key;    // key word 1
        std::uint64_t longCells, perSheetCells;
    };
    const Row rows[] = {
        {"nothing of the kind", {"P001", "a=b", "x-y"}, "a+b", "BOOM", 0, 0},
        {"a record line, in every row of the sheet", {"=1+1"}, "", "BOOM", 90, 1},
        {"a record line that begins with @", {"@home"}, "", "BOOM", 90, 1},
        {"a typed word, as typed and as compared", {"P001"}, "=HYPERLINK(\"x\")", "BOOM", 2, 0},
        {"a typed plus sign", {"P001"}, "+31", "BOOM", 2, 0},
        {"a typed minus sign, even before a number", {"P001"}, "-5", "BOOM", 2, 0},
        {"a typed blank first: the answer has lost it", {"P001"}, " =x", "BOOM", 1, 0},
        {"a key word", {"P001"}, "", "-BOOM", 1, 0},
        {"each of them", {"+x", "-y"}, "@z", "=K", 2 * 90 + 2 + 1, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FixtureSheet sheet;
        sheet.record = row.record;
        sheet.typed[BoxIndex(1, 4)] = row.typed;
        sheet.keyWords[0] = row.key;
        for (const ExportOptions& options : {ExportOptions{}, PerSheet()}) {
            const std::uint64_t cells =
                options.table == TableKind::Long ? row.longCells : row.perSheetCells;
            const ExportRun run = Export(FixtureLine(sheet), options);
            EXPECT_EQ(run.counts.formulaCells, cells);
            std::vector<std::string> messages;
            if (cells > 0) {
                messages.push_back(
                    "antwoord.txt: warning: " + std::to_string(cells) +
                    (cells == 1 ? " cell of the table begins" : " cells of the table begin") +
                    " with =, +, - or @, which a spreadsheet that opens the table directly can "
                    "take for a formula; the table holds the text as typed: to keep every cell "
                    "as text, import the table as the researcher's guide (researcher-guide.md) "
                    "says under \"Opening a table in a spreadsheet\"");
            }
            EXPECT_EQ(run.messages, messages);
        }
    }
    // The numbers the tool writes are none: a saved score of an edited line
    // that is negative is a number to a spreadsheet, as it should be.
    FixtureSheet edited;
    edited.scores = ScoreSet{-1, 60, 60, 20, 20, 20};
    const ExportRun run = Export(FixtureLine(edited), PerSheet());
    EXPECT_EQ(run.table.Cell(0, "saved_AnyPositionScore"), "-1");
    EXPECT_EQ(run.counts.formulaCells, 0u);
}

// Bytes that are others at the second read than at the first.
class ChangingInput final : public AnswerFileInput {
  public:
    ChangingInput(std::string first, std::string second)
        : reads_{std::move(first), std::move(second)} {}
    ByteSource& FromStart() override {
        source_.emplace(reads_.at(next_++));
        return *source_;
    }

  private:
    std::array<std::string, 2> reads_;
    std::size_t next_ = 0;
    std::optional<MemorySource> source_;
};

TEST(ExportTablesTest, AFileThatChangesBetweenTheReadsIsReportedOrLeftAsItWas) {
    const std::string first = FixtureLine({});
    FixtureSheet second;
    second.record = {"P002"};
    FixtureSheet longer;
    longer.record = {"P001", "21"};
    const std::string changed =
        "antwoord.txt: error: the file changed while it was read, so the table does not match "
        "it: run woordreeks-export again";
    struct Row {
        const char* name;
        std::string firstRead, secondRead;
        std::vector<std::string> messages;
        std::vector<std::string> exportedLines;
    };
    const Row rows[] = {
        {"a sheet saved between the reads is left to the next export",
         first,
         first + FixtureLine(second),
         {},
         {"1"}},
        {"the file cut short", first + FixtureLine(second), first, {changed}, {"1"}},
        {"a record with more lines than the columns: no row that the header does not fit",
         first + FixtureLine(second),
         FixtureLine(longer) + FixtureLine(second),
         {changed},
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (const ExportOptions& options : {ExportOptions{}, PerSheet()}) {
            ChangingInput input(row.firstRead, row.secondRead);
            std::string bytes;
            std::vector<std::string> messages;
            const ExportCounts counts = ExportAnswerFile(
                input, "antwoord.txt", options,
                {[&](std::string_view piece) { bytes += piece; },
                 [&](std::string_view message) { messages.emplace_back(message); }});
            EXPECT_EQ(messages, row.messages);
            EXPECT_EQ(counts.changedWhileRead, !row.messages.empty());
            const ReadTable table = ParseTable(bytes);
            std::vector<std::string> lines;
            for (std::size_t n = 0; n < table.rows.size();
                 n += options.table == TableKind::Long ? BoxTotal : 1) {
                lines.push_back(table.Cell(n, "source_line"));
            }
            EXPECT_EQ(lines, row.exportedLines);
            if (row.messages.empty()) {
                EXPECT_EQ(bytes, Export(row.firstRead, options).bytes);
            }
        }
    }
}

TEST(ExportTablesTest, FoldedScoresCountAnswersWithCaseAndAccentsFolded) {
    // Line 1 (set size 3, block 1) with its key words and typed texts; the
    // other lines as typed perfectly.
    struct Row {
        const char* name;
        std::vector<std::string> keys, typed;
        ScoreSet recomputed, folded;
    };
    const ScoreSet all{60, 60, 60, 20, 20, 20};
    const ScoreSet twoLost{58, 58, 57, 17, 20, 20};
    const ScoreSet oneLost{59, 59, 57, 17, 20, 20};
    const Row rows[] = {
        {"accented capitals typed small",
         {"CAF\xC9", "RU\xCFNE", "HUIS"},
         {"caf\xE9", "ru\xEFne", "huis"},
         twoLost,
         all},
        {"accented capitals typed as they are",
         {"CAF\xC9", "RU\xCFNE", "HUIS"},
         {"CAF\xC9", "RU\xCFNE", "huis"},
         all,
         all},
        {"accents left out",
         {"CAF\xC9", "RU\xCFNE", "HUIS"},
         {"cafe", "ruine", "huis"},
         twoLost,
         all},
        {"accents added", {"CAFE", "RUINE", "HUIS"}, {"caf\xE9", "Ru\xEFne", "huis"}, twoLost, all},
        {"a key word in small letters",
         {"boom", "FIETS", "HUIS"},
         {"boom", "fiets", "huis"},
         oneLost,
         all},
        {"a key word with a blank counts as no answer still",
         {"IJS BAL", "FIETS", "HUIS"},
         {"ijs bal", "fiets", "huis"},
         oneLost,
         oneLost},
        {"two key words that fold to one are one word",
         {"CAF\xC9", "CAFE", "HUIS"},
         {"CAF\xC9", "cafe", "huis"},
         all,
         {59, 60, 60, 20, 20, 20}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FixtureSheet sheet;
        for (std::size_t n = 0; n < 3; ++n) {
            sheet.keyWords[n] = row.keys[n];
            sheet.typed[BoxIndex(1, static_cast<int>(n) + 1)] = row.typed[n];
        }
        const ExportRun run = Export(FixtureLine(sheet), {TableKind::PerSheet, 0, true});
        for (std::size_t s = 0; s < ScoreCount; ++s) {
            const std::string name = ScoreNames[s];
            EXPECT_EQ(run.table.Cell(0, "recomputed_" + name),
                      std::to_string(row.recomputed.InOrder()[s]))
                << name;
            EXPECT_EQ(run.table.Cell(0, "folded_" + name), std::to_string(row.folded.InOrder()[s]))
                << name;
        }
    }
    // The columns come last, and only when asked for.
    const ExportRun folded = Export(FixtureLine({}), {TableKind::PerSheet, 1, true});
    const ExportRun plain = Export(FixtureLine({}), PerSheet());
    ASSERT_EQ(folded.table.header.size(), plain.table.header.size() + ScoreCount);
    EXPECT_EQ(std::vector<std::string>(folded.table.header.begin(),
                                       folded.table.header.begin() +
                                           static_cast<std::ptrdiff_t>(plain.table.header.size())),
              plain.table.header);
    EXPECT_EQ(folded.table.header.back(), "folded_SpanScoreBlock3");
}

}  // namespace
}  // namespace woordreeks
