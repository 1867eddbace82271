// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ResultsTable.h"

#include "platform/ByteSource.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace woordreeks {
namespace {

std::vector<ResultsRow> Rows(const std::string& bytes) {
    MemorySource source(bytes);
    std::vector<ResultsRow> rows;
    EXPECT_EQ(ReadResultsTable(source, [&](ResultsRow row) { rows.push_back(std::move(row)); }),
              static_cast<std::int64_t>(bytes.size()));
    return rows;
}

TEST(ResultsTableTest, LinesAsTheSaveWritesThem) {
    const ScoreSet scores{52, 47, 38, 14, 12, 12};
    const struct {
        const char* name;
        std::string line;
        std::int64_t fields;
        std::optional<ScoreSet> scores;
        std::string record;
    } rows[] = {
        {"record of two lines", "P017,23,52,47,38,14,12,12,", 8, scores, "P017,23"},
        {"no record", "52,47,38,14,12,12,", 6, scores, ""},
        {"a comma in a record line", "P017, extra,23,52,47,38,14,12,12,", 9, scores,
         "P017, extra,23"},
        {"quotes are text", "\"P017,52,47,38,14,12,12,", 7, scores, "\"P017"},
        {"a CR is never text", "P0\r17,52,47,38,14,12\r,12,", 7, scores, "P017"},
        {"a negative score", "P1,0,0,0,0,0,-1,", 7, ScoreSet{0, 0, 0, 0, 0, -1}, "P1"},
        {"no comma after the last score", "P017,52,47,38,14,12,12", 7, std::nullopt,
         "P017,52,47,38,14,12,12"},
        {"a score that is no number", "P017,52,47,38,14,12,x,", 7, std::nullopt,
         "P017,52,47,38,14,12,x"},
        {"a score beyond 32 bits", "P017,52,47,38,14,12,4294967296,", 7, std::nullopt,
         "P017,52,47,38,14,12,4294967296"},
        {"five scores", "47,38,14,12,12,", 5, std::nullopt, "47,38,14,12,12"},
        {"empty", "", 0, std::nullopt, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<ResultsRow> read = Rows(row.line + "\r\n");
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0].line, 1);
        EXPECT_EQ(read[0].fields, row.fields);
        EXPECT_EQ(read[0].scores, row.scores);
        EXPECT_EQ(read[0].recordHead, row.record);
        EXPECT_FALSE(read[0].recordCut);
    }
}

TEST(ResultsTableTest, LinesAreCountedAndTheLastNeedsNoLineEnd) {
    const std::vector<ResultsRow> read =
        Rows("A,1,2,3,4,5,6,\r\n\nB,1,2,3,4,5,6,\x1A\r\nC,1,2,3,4,5,6,");
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read[1].fields, 0);
    EXPECT_EQ(read[2].line, 3);
    EXPECT_FALSE(read[2].scores.has_value());  // a Ctrl-Z is text, here in the last field
    EXPECT_EQ(read[3].line, 4);
    EXPECT_EQ(read[3].recordHead, "C");
    EXPECT_EQ(read[3].scores, (ScoreSet{1, 2, 3, 4, 5, 6}));
    EXPECT_NE(read[0].digest, read[3].digest);
    EXPECT_EQ(Rows("A,1,2,3,4,5,6,\r\nA,1,2,3,4,5,6,")[1].digest,
              Rows("A,1,2,3,4,5,6,\n")[0].digest);
}

TEST(ResultsTableTest, ALongRecordIsShownCutAndItsScoresStillFound) {
    // Longer than a read block, so that fields cross the blocks' ends.
    const std::string record(200 * 1024, 'x');
    const std::vector<ResultsRow> read = Rows("P1," + record + ",=A1,9,8,7,6,5,4,\r\n");
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].fields, 9);
    EXPECT_EQ(read[0].scores, (ScoreSet{9, 8, 7, 6, 5, 4}));
    EXPECT_TRUE(read[0].recordCut);
    EXPECT_EQ(read[0].recordHead, ("P1," + record).substr(0, RecordShown));
    ASSERT_EQ(read[0].formulas.size(), 1u);
    EXPECT_EQ(read[0].formulas[0].field, 3);
    EXPECT_EQ(read[0].formulas[0].head, "=A1");
}

TEST(ResultsTableTest, FormulaCellsOfTheRecordOnly) {
    // A negative score is no cell of text: only the record's fields count.
    const std::vector<ResultsRow> read = Rows("=1+1,@SUM,ok,-x,1,2,3,4,5,-6,\r\n");
    ASSERT_EQ(read.size(), 1u);
    std::vector<std::int64_t> fields;
    for (const FormulaCell& cell : read[0].formulas) {
        fields.push_back(cell.field);
    }
    EXPECT_EQ(fields, (std::vector<std::int64_t>{1, 2, 4}));
}

}  // namespace
}  // namespace woordreeks
