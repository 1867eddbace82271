// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CsvRecords.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace woordreeks {
namespace {

using namespace std::string_view_literals;
using Fields = std::vector<std::string>;

TEST(AppendCsvFieldTest, QuotesExactlyTheFieldsThatNeedIt) {
    struct Row {
        const char* name;
        std::string_view field;
        std::string_view written;
    };
    const Row rows[] = {
        {"plain", "BOOM", "BOOM"},
        {"empty", "", ""},
        {"blanks stay unquoted", " ijs bal ", " ijs bal "},
        {"comma", "a,b", "\"a,b\""},
        {"double quote, doubled", "P003 \"Emile\"", "\"P003 \"\"Emile\"\"\""},
        {"a lone double quote", "\"", "\"\"\"\""},
        {"CR", "a\rb", "\"a\rb\""},
        {"LF", "a\nb", "\"a\nb\""},
        {"a single quote and a hash are plain", "it's #1", "it's #1"},
        {"high bytes are plain", "caf\xE9", "caf\xE9"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string out = "x,";
        AppendCsvField(out, row.field);
        EXPECT_EQ(out, "x," + std::string(row.written));
    }
}

// Every record of bytes, read to the end.
std::vector<CsvRecord> ReadAllRecords(std::string_view bytes) {
    std::vector<CsvRecord> records;
    CsvReader reader(bytes);
    while (std::optional<CsvRecord> record = reader.Next()) {
        records.push_back(*record);
    }
    return records;
}

TEST(CsvReaderTest, SplitsRecordsAndFields) {
    struct Row {
        const char* name;
        std::string_view bytes;
        std::vector<Fields> records;
        std::vector<int> firstLines;
    };
    const Row rows[] = {
        {"empty file", "", {}, {}},
        {"CR LF line ends", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}, {1, 2}},
        {"LF line ends", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}, {1, 2}},
        {"no line end after the last line", "a,b\r\nc,d", {{"a", "b"}, {"c", "d"}}, {1, 2}},
        {"a CR right at the end ends the line", "a,b\r", {{"a", "b"}}, {1}},
        {"empty fields", ",,\r\n", {{"", "", ""}}, {1}},
        {"an empty line is one empty field", "a\r\n\r\nb\r\n", {{"a"}, {""}, {"b"}}, {1, 2, 3}},
        {"quoted comma", "\"a,b\",c\r\n", {{"a,b", "c"}}, {1}},
        {"doubled double quotes", "\"say \"\"hi\"\"\",x\r\n", {{"say \"hi\"", "x"}}, {1}},
        {"quoted empty field", "\"\",x\r\n", {{"", "x"}}, {1}},
        {"quoted field at the end of the bytes", "a,\"b\"", {{"a", "b"}}, {1}},
        {"quoted CR LF spans lines, and the lines are counted",
         "\"a\r\nb\",c\r\nd\r\n",
         {{"a\r\nb", "c"}, {"d"}},
         {1, 3}},
        {"quoted lone CR and LF", "\"a\rb\nc\"\r\nd\r\n", {{"a\rb\nc"}, {"d"}}, {1, 3}},
        {"high bytes pass", "caf\xE9,\x81\r\n", {{"caf\xE9", "\x81"}}, {1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<CsvRecord> records = ReadAllRecords(row.bytes);
        ASSERT_EQ(records.size(), row.records.size());
        for (std::size_t n = 0; n < records.size(); ++n) {
            EXPECT_FALSE(records[n].problem.has_value());
            EXPECT_EQ(records[n].fields, row.records[n]);
            EXPECT_EQ(records[n].firstLine, row.firstLines[n]);
        }
    }
}

TEST(CsvReaderTest, NamesTheDamageAndReadsOnAfterTheDamagedLine) {
    struct Row {
        const char* name;
        std::string_view bytes;
        CsvDamage damage;
        int line;
        int field;
        Fields before;  // the fields read before the damage
        Fields next;    // the record after the damaged one
        int nextLine;
    };
    const Row rows[] = {
        {"double quote inside an unquoted field",
         "a,b\"c,d\r\nnext\r\n",
         CsvDamage::QuoteInUnquotedField,
         1,
         2,
         {"a"},
         {"next"},
         2},
        {"text after a closing quote",
         "a,\"b\"c\r\nnext\r\n",
         CsvDamage::TextAfterClosingQuote,
         1,
         2,
         {"a"},
         {"next"},
         2},
        {"a CR that ends no line",
         "a,b\rc\r\nnext\r\n",
         CsvDamage::LoneCr,
         1,
         2,
         {"a"},
         {"next"},
         2},
        {"damage on the second line of a quoted field",
         "\"a\r\nb\"x\r\nnext\r\n",
         CsvDamage::TextAfterClosingQuote,
         2,
         1,
         {},
         {"next"},
         3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CsvReader reader(row.bytes);
        const std::optional<CsvRecord> damaged = reader.Next();
        ASSERT_TRUE(damaged && damaged->problem);
        EXPECT_EQ(damaged->problem->damage, row.damage);
        EXPECT_EQ(damaged->problem->line, row.line);
        EXPECT_EQ(damaged->problem->field, row.field);
        EXPECT_EQ(damaged->firstLine, 1);
        EXPECT_EQ(damaged->fields, row.before);
        const std::optional<CsvRecord> next = reader.Next();
        ASSERT_TRUE(next);
        EXPECT_FALSE(next->problem);
        EXPECT_EQ(next->fields, row.next);
        EXPECT_EQ(next->firstLine, row.nextLine);
        EXPECT_FALSE(reader.Next());
    }
}

TEST(CsvReaderTest, AnUnterminatedQuoteTakesTheRestUntilResumed) {
    CsvReader reader("good\r\na,\"b\r\nc,d\r\ne\r\n");
    ASSERT_EQ(reader.Next()->fields, Fields{"good"});
    const std::optional<CsvRecord> damaged = reader.Next();
    ASSERT_TRUE(damaged && damaged->problem);
    EXPECT_EQ(damaged->problem->damage, CsvDamage::UnterminatedQuote);
    EXPECT_EQ(damaged->problem->line, 2);
    EXPECT_EQ(damaged->problem->field, 2);
    EXPECT_EQ(damaged->firstLine, 2);
    EXPECT_FALSE(reader.Next()) << "the quoted field ran to the end of the bytes";

    reader.ResumeAfterFirstLine();
    const std::optional<CsvRecord> third = reader.Next();
    ASSERT_TRUE(third);
    EXPECT_EQ(third->fields, (Fields{"c", "d"}));
    EXPECT_EQ(third->firstLine, 3);
    EXPECT_EQ(reader.Next()->fields, Fields{"e"});
    EXPECT_FALSE(reader.Next());
}

TEST(CsvReaderTest, ResumingAfterARecordOfSeveralLinesRereadsItsLaterLines) {
    // A lost double quote at the start of line 1 makes one record of lines 1
    // to 3; read again, line 2 is a record of its own.
    CsvReader reader("\"a,b\r\nc,d\r\n\"e\",f\r\n");
    const std::optional<CsvRecord> swallowing = reader.Next();
    ASSERT_TRUE(swallowing && swallowing->problem);
    EXPECT_EQ(swallowing->problem->damage, CsvDamage::TextAfterClosingQuote);
    EXPECT_EQ(swallowing->problem->line, 3);
    reader.ResumeAfterFirstLine();
    const std::optional<CsvRecord> second = reader.Next();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->fields, (Fields{"c", "d"}));
    EXPECT_EQ(second->firstLine, 2);
    const std::optional<CsvRecord> third = reader.Next();
    ASSERT_TRUE(third);
    EXPECT_EQ(third->fields, (Fields{"e", "f"}));
    EXPECT_EQ(third->firstLine, 3);
}

TEST(CsvReaderTest, ResumingAtTheLastLineEnds) {
    CsvReader reader("a\"b");
    ASSERT_TRUE(reader.Next()->problem);
    reader.ResumeAfterFirstLine();
    EXPECT_FALSE(reader.Next());
}

}  // namespace
}  // namespace woordreeks
