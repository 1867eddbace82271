// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CsvRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <span>
#include <stdexcept>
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

// A source that hands out its bytes at most step at a time.
CsvSource Pieces(std::string_view bytes, std::size_t step) {
    return [bytes, step](std::span<char> buf) mutable {
        const std::size_t count = std::min({buf.size(), step, bytes.size()});
        std::copy_n(bytes.begin(), count, buf.begin());
        bytes.remove_prefix(count);
        return count;
    };
}

struct Read {
    int firstLine;
    Fields fields;
    std::optional<CsvDamage> damage;
    int problemLine = 0;
    int problemField = 0;

    friend bool operator==(const Read&, const Read&) = default;
};

void PrintTo(const Read& read, std::ostream* os) {
    *os << "line " << read.firstLine << " " << ::testing::PrintToString(read.fields);
    if (read.damage) {
        *os << " damage " << static_cast<int>(*read.damage) << " at line " << read.problemLine
            << " field " << read.problemField;
    }
}

// Every record; with resume, reading on after each damaged one from the
// line after its first, as the export does.
std::vector<Read> ReadRecords(CsvReader& reader, bool resume = true) {
    std::vector<Read> reads;
    while (std::optional<CsvRecord> record = reader.Next()) {
        Read read{record->firstLine, record->fields, std::nullopt};
        if (record->problem) {
            read.damage = record->problem->damage;
            read.problemLine = record->problem->line;
            read.problemField = record->problem->field;
            if (resume) {
                reader.ResumeAfterFirstLine();
            }
        }
        reads.push_back(read);
    }
    return reads;
}

TEST(CsvReaderTest, ASourceReadInPiecesGivesWhatTheBytesInMemoryGive) {
    // Every kind of record and damage, none of them longer than 24 bytes
    // (a damaged one up to the end of the line its damage stands on), and
    // an unterminated quote near the end, whose record runs to the end.
    const std::string_view bytes =
        "a,b\r\nc,d\n\r\n,,\r\n\"a,b\",c\r\n\"say \"\"hi\"\"\",x\r\n"
        "\"a\r\nb\",c\r\n\"a\rb\nc\"\r\ncaf\xE9,\x81\r\n"
        "a,b\"c,d\r\na,\"b\"c\r\na,b\rc\r\n\"a\r\nb\"x\r\n"
        "\"a,b\r\nc,d\r\n\"e\",f\r\n\"\"\"\"\r\n\"\r\n\r\n\"\"\r\n"
        "last,\"b\r\nc";
    for (bool resume : {true, false}) {
        CsvReader inMemory(bytes);
        const std::vector<Read> expected = ReadRecords(inMemory, resume);
        ASSERT_GT(expected.size(), 15u);
        // A bound as long as the longest record keeps the buffer at a few
        // records, so that records are cut at every place by its refills.
        for (std::size_t bound :
             {std::size_t{24}, std::size_t{25}, std::size_t{40}, bytes.size()}) {
            for (std::size_t step : {1u, 2u, 3u, 5u, 7u, 64u}) {
                SCOPED_TRACE("bound " + std::to_string(bound) + ", pieces of " +
                             std::to_string(step) + (resume ? ", resumed" : ""));
                CsvReader pulled(Pieces(bytes, step), bound);
                EXPECT_EQ(ReadRecords(pulled, resume), expected);
            }
        }
    }
}

TEST(CsvReaderTest, ARecordLongerThanTheFirstBufferIsReadWhole) {
    // Longer than the buffer a reader begins with, a few hundred KB, which
    // it must grow; the bound is far beyond.
    const std::string field(700 * 1024, 'x');
    const std::string bytes = "a\r\n" + field + ",\"" + field + "\r\n\"\r\nnext\r\n";
    CsvReader reader(Pieces(bytes, 64 * 1024), 4 * 1024 * 1024);
    const std::vector<Read> reads = ReadRecords(reader);
    ASSERT_EQ(reads.size(), 3u);
    EXPECT_EQ(reads[1].fields, (Fields{field, field + "\r\n"}));
    EXPECT_FALSE(reads[1].damage);
    EXPECT_EQ(reads[2].fields, Fields{"next"});
    EXPECT_EQ(reads[2].firstLine, 4);
}

TEST(CsvReaderTest, ARecordOverTheBoundIsTooLongAndReadingGoesOnAfterItsFirstLine) {
    constexpr std::size_t Bound = 10;
    struct Row {
        const char* name;
        std::string_view bytes;
        std::vector<Read> reads;
    };
    const Row rows[] = {
        {"a record of just the bound, line end included",
         "abcd,efgh\nnext\r\n",
         {{1, {"abcd", "efgh"}, std::nullopt}, {2, {"next"}, std::nullopt}}},
        {"one byte more",
         "abcd,efghi\nnext\r\n",
         {{1, {}, CsvDamage::TooLong, 1, 0}, {2, {"next"}, std::nullopt}}},
        {"the bound with CR LF",
         "abcd,efg\r\nnext\r\n",
         {{1, {"abcd", "efg"}, std::nullopt}, {2, {"next"}, std::nullopt}}},
        {"the bound at the end of the bytes without a line end",
         "x\r\n0123456789",
         {{1, {"x"}, std::nullopt}, {2, {"0123456789"}, std::nullopt}}},
        {"one byte more at the end of the bytes",
         "x\r\n0123456789A",
         {{1, {"x"}, std::nullopt}, {2, {}, CsvDamage::TooLong, 2, 0}}},
        {"a first line many times the bound is read through",
         "x\r\n0123456789012345678901234567890123456789,\"\r\nnext\r\n",
         {{1, {"x"}, std::nullopt},
          {2, {}, CsvDamage::TooLong, 2, 0},
          {3, {"next"}, std::nullopt}}},
        {"a quoted field that runs on over the bound gives up its later lines",
         "\"a\r\nb,c\r\nd,e\r\n",
         {{1, {}, CsvDamage::TooLong, 1, 0},
          {2, {"b", "c"}, std::nullopt},
          {3, {"d", "e"}, std::nullopt}}},
        {"an unterminated quote with more than the bound after it",
         "\"x,y\r\n1,2\r\n3,4\r\n5,6\r\n",
         {{1, {}, CsvDamage::TooLong, 1, 0},
          {2, {"1", "2"}, std::nullopt},
          {3, {"3", "4"}, std::nullopt},
          {4, {"5", "6"}, std::nullopt}}},
        {"an unterminated quote within the bound",
         "\"x,y\r\n1,2",
         {{1, {}, CsvDamage::UnterminatedQuote, 1, 1}, {2, {"1", "2"}, std::nullopt}}},
        {"damage within the bound on a line longer than it",
         "a\"b,0123456789\r\nnext\r\n",
         {{1, {}, CsvDamage::TooLong, 1, 0}, {2, {"next"}, std::nullopt}}},
        {"damage on a line within the bound",
         "a\"b,cd\r\nnext\r\n",
         {{1, {}, CsvDamage::QuoteInUnquotedField, 1, 1}, {2, {"next"}, std::nullopt}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (std::size_t step : {1u, 4u, 64u}) {
            SCOPED_TRACE("pieces of " + std::to_string(step));
            CsvReader reader(Pieces(row.bytes, step), Bound);
            EXPECT_EQ(ReadRecords(reader), row.reads);
        }
    }
}

TEST(CsvReaderTest, NextAfterATooLongRecordReadsOnWithoutAResume) {
    CsvReader reader(Pieces("0123456789\r\nnext\r\n", 3), 6);
    const std::optional<CsvRecord> tooLong = reader.Next();
    ASSERT_TRUE(tooLong && tooLong->problem);
    EXPECT_EQ(tooLong->problem->damage, CsvDamage::TooLong);
    const std::optional<CsvRecord> next = reader.Next();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->fields, Fields{"next"});
    EXPECT_EQ(next->firstLine, 2);
    reader.ResumeAfterFirstLine();  // of "next": nothing is left
    EXPECT_FALSE(reader.Next());
}

TEST(CsvReaderTest, ASourceThatFailsStopsTheReadWithItsError) {
    int calls = 0;
    CsvReader reader(
        [&](std::span<char> buf) -> std::size_t {
            if (++calls > 1) {
                throw std::runtime_error("read failed");
            }
            const std::string_view first = "a,b\r\nc";
            EXPECT_GE(buf.size(), first.size());
            std::copy(first.begin(), first.end(), buf.begin());
            return first.size();
        },
        16);
    // The bytes before the failure are not taken for the whole.
    EXPECT_THROW(reader.Next(), std::runtime_error);
}

}  // namespace
}  // namespace woordreeks
