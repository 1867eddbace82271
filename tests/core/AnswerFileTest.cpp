// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AnswerFile.h"

#include "core/AnswerKey.h"
#include "core/CsvRecords.h"
#include "core/TestLayout.h"
#include "support/SheetData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace woordreeks {
namespace {

using testing::KeyGridOfWords;
using testing::KeyWords;
using testing::PerfectSheet;
using namespace std::string_view_literals;
using Fields = std::vector<std::string>;

// The fields of one line, split by the reader.
Fields FieldsOf(std::string_view line) {
    CsvReader reader(line);
    std::optional<CsvRecord> record = reader.Next();
    EXPECT_TRUE(record && !record->problem);
    EXPECT_FALSE(reader.Next()) << "one line, one record";
    return record ? record->fields : Fields{};
}

TEST(AnswerFileLineTest, HoldsRecordKeyTypedAndScoresInThatOrder) {
    const std::vector<std::string> record = {"P017", "a,b", "say \"hi\""};
    Windows1252BoxTexts typed = PerfectSheet();
    typed[BoxIndex(1, 1)] = "w01";
    typed[BoxIndex(15, 6)] = "x\r\ny";
    const ScoreSet scores{52, 47, 38, 14, 12, -12};
    const std::string line = AnswerFileLine(record, KeyGridOfWords(), typed, scores);

    ASSERT_TRUE(line.ends_with("\r\n"));
    EXPECT_TRUE(line.starts_with("P017,\"a,b\",\"say \"\"hi\"\"\",W01,W02,W03,W04,"));
    EXPECT_TRUE(line.ends_with(",\"x\r\ny\",52,47,38,14,12,-12\r\n"));
    const Fields fields = FieldsOf(line);
    ASSERT_EQ(fields.size(), record.size() + AnswerFileTailFields);
    // The key words in the order of the key file, whatever their boxes.
    const std::vector<std::string> words = KeyWords();
    for (std::size_t n = 0; n < words.size(); ++n) {
        EXPECT_EQ(fields[record.size() + n], words[n]);
    }
    for (std::size_t n = 0; n < typed.size(); ++n) {
        EXPECT_EQ(fields[record.size() + KeyWordCount + n], typed[n]);
    }
}

TEST(AnswerFileLineTest, AnEmptyRecordStartsWithTheKey) {
    const std::string line =
        AnswerFileLine({}, KeyGridOfWords(), Windows1252BoxTexts{}, ScoreSet{});
    EXPECT_TRUE(line.starts_with("W01,"));
    EXPECT_EQ(FieldsOf(line).size(), static_cast<std::size_t>(AnswerFileTailFields));
}

// The fields of a good line with record, and one field replaced.
Fields LineFields(const std::vector<std::string>& record, std::optional<std::size_t> replaced = {},
                  std::string_view with = "") {
    Fields fields = FieldsOf(
        AnswerFileLine(record, KeyGridOfWords(), PerfectSheet(), {60, 60, 60, 20, 20, 20}));
    if (replaced) {
        fields[*replaced] = std::string(with);
    }
    return fields;
}

TEST(ReadKeptSheetTest, NamesWhyFieldsMakeNoSheet) {
    const std::size_t firstScore = 2 + KeyWordCount + BoxTotal;  // with a record of two lines
    struct Row {
        const char* name;
        Fields fields;
        SheetDamage damage;
        int field;
    };
    Fields short155 = LineFields({});
    short155.pop_back();
    const Row rows[] = {
        {"an empty line", {""}, SheetDamage::EmptyLine, 1},
        {"two fields", {"a", "b"}, SheetDamage::TooFewFields, 2},
        {"one field short", short155, SheetDamage::TooFewFields, 155},
        {"letters for a score", LineFields({"P1", "20"}, firstScore + 3, "x1"),
         SheetDamage::ScoreNotANumber, static_cast<int>(firstScore) + 4},
        {"an empty score", LineFields({"P1", "20"}, firstScore, ""), SheetDamage::ScoreNotANumber,
         static_cast<int>(firstScore) + 1},
        {"a score with a blank", LineFields({"P1", "20"}, firstScore + 5, "12 "),
         SheetDamage::ScoreNotANumber, static_cast<int>(firstScore) + 6},
        {"a score beyond 32 bits", LineFields({"P1", "20"}, firstScore + 1, "2147483648"),
         SheetDamage::ScoreNotANumber, static_cast<int>(firstScore) + 2},
        {"a score with a plus sign", LineFields({"P1", "20"}, firstScore + 2, "+5"),
         SheetDamage::ScoreNotANumber, static_cast<int>(firstScore) + 3},
        {"a line break in a record line", LineFields({"P1", "20"}, 1, "2\r\n0"),
         SheetDamage::LineBreakInField, 2},
        {"a line break in a key word", LineFields({"P1", "20"}, 2 + 59, "W6\n0"),
         SheetDamage::LineBreakInField, 2 + 60},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto read = ReadKeptSheet(row.fields);
        const SheetProblem* problem = std::get_if<SheetProblem>(&read);
        ASSERT_NE(problem, nullptr);
        EXPECT_EQ(problem->damage, row.damage);
        EXPECT_EQ(problem->field, row.field);
    }
}

TEST(ReadKeptSheetTest, TakesTheLastFieldsAsKeyTypedAndScores) {
    struct Row {
        const char* name;
        Fields fields;
        std::vector<std::string> record;
        ScoreSet scores;
    };
    Fields lowest = LineFields({"P1"}, 1 + KeyWordCount + BoxTotal, "-2147483648");
    lowest[lowest.size() - 1] = "007";
    const Row rows[] = {
        {"no record lines", LineFields({}), {}, {60, 60, 60, 20, 20, 20}},
        {"a record of three lines, one empty",
         LineFields({"P1", "", "a,b"}),
         {"P1", "", "a,b"},
         {60, 60, 60, 20, 20, 20}},
        {"the lowest score, a leading zero", lowest, {"P1"}, {-2147483647 - 1, 60, 60, 20, 20, 7}},
        {"a line break in a typed text is fine",
         LineFields({"P1"}, 1 + KeyWordCount, "a\r\nb"),
         {"P1"},
         {60, 60, 60, 20, 20, 20}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto read = ReadKeptSheet(row.fields);
        const KeptSheet* sheet = std::get_if<KeptSheet>(&read);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->recordLines, row.record);
        EXPECT_EQ(sheet->scores, row.scores);
        const std::size_t keyStart = row.record.size();
        for (std::size_t n = 0; n < KeyWordCount; ++n) {
            EXPECT_EQ(sheet->keyWords[n], row.fields[keyStart + n]);
        }
        for (std::size_t n = 0; n < BoxTotal; ++n) {
            EXPECT_EQ(sheet->typed[n], row.fields[keyStart + KeyWordCount + n]);
        }
        EXPECT_EQ(KeyGridOf(*sheet), KeyGridOfWords());
    }
}

// Random bytes of length 0 to longest, drawn from bytes, which are the ones
// that need care (quotes, commas, line breaks, blanks, high bytes) and a few
// letters.
std::string RandomText(std::mt19937& random, std::string_view bytes, std::size_t longest) {
    std::string text(std::uniform_int_distribution<std::size_t>(0, longest)(random), '\0');
    for (char& byte : text) {
        byte = bytes[std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(random)];
    }
    return text;
}

TEST(AnswerFileRoundTripTest, LinesOfRandomSheetsReadBackAsTheyWentIn) {
    // Record lines and key words never hold a line break: the files they
    // come from are split at them.
    constexpr std::string_view LineBytes = "ab ,\"\x1A\xE9\x81\t#\x00"sv;
    constexpr std::string_view TypedBytes = "ab ,\"\r\n\xE9\x81\x9F\t?"sv;
    std::mt19937 random(20240518);
    std::string file;
    std::vector<KeptSheet> sheets;
    for (int n = 0; n < 200; ++n) {
        KeptSheet sheet;
        const std::size_t lines = std::uniform_int_distribution<std::size_t>(0, 5)(random);
        for (std::size_t line = 0; line < lines; ++line) {
            sheet.recordLines.push_back(RandomText(random, LineBytes, 12));
        }
        KeyWordList words;
        for (std::size_t k = 0; k < KeyWordCount; ++k) {
            words[k] = Word10(RandomText(random, LineBytes, MaxWordLength));
            sheet.keyWords[k] = words[k].str();
        }
        for (std::string& text : sheet.typed) {
            text = RandomText(random, TypedBytes, 12);
        }
        std::uniform_int_distribution<std::int32_t> anyScore(
            std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
        sheet.scores = {anyScore(random), anyScore(random), anyScore(random),
                        anyScore(random), anyScore(random), anyScore(random)};
        file += AnswerFileLine(sheet.recordLines, KeyGridOf(words), sheet.typed, sheet.scores);
        sheets.push_back(sheet);
    }

    CsvReader reader(file);
    for (std::size_t n = 0; n < sheets.size(); ++n) {
        SCOPED_TRACE("sheet " + std::to_string(n));
        const std::optional<CsvRecord> record = reader.Next();
        ASSERT_TRUE(record);
        ASSERT_FALSE(record->problem);
        const auto read = ReadKeptSheet(record->fields);
        const KeptSheet* sheet = std::get_if<KeptSheet>(&read);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(*sheet, sheets[n]);
    }
    EXPECT_FALSE(reader.Next());
}

}  // namespace
}  // namespace woordreeks
