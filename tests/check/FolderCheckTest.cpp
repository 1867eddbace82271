// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/FolderCheck.h"

#include "check/FolderFixture.h"
#include "core/TestLayout.h"
#include "support/FolderSnapshot.h"
#include "support/SheetData.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace woordreeks::testing {
namespace {

namespace fs = std::filesystem;

TEST(FolderCheckTest, CleanFolderHasNoFinding) {
    TempDir dir;
    WriteCleanFolder(dir);
    FolderReport report = CheckFolder(dir.path());
    EXPECT_TRUE(report.findings.empty()) << Describe(report);
    EXPECT_EQ(report.verdict, Verdict::Ready);
}

// The key as a spreadsheet saves a table with a row per series: the words
// of each series side by side, separated by semicolons, each between quote
// and quote.
std::string SeriesRows(const std::string& quote) {
    const std::vector<std::string> words = KeyWords();
    std::string rows;
    for (int index = 1; index <= KeyWordCount; ++index) {
        if (index > 1) {
            rows += KeyWordPosition(index).word == 1 ? "\r\n" : ";";
        }
        rows += quote + words[static_cast<std::size_t>(index - 1)] + quote;
    }
    return rows + "\r\n";
}

TEST(FolderCheckTest, EachFaultGivesItsFinding) {
    struct Row {
        const char* name;
        std::function<void(const TempDir&)> spoil;
        std::vector<Where> findings;
        std::vector<Where> notes = {};
    };
    const std::string key = KeyFileBytes();
    // The standard record and what a save that stopped while it wrote the
    // scores left of them, beside the table line that save had written.
    const std::string savedLine = "P023,21,V,16/12/2024,52,47,38,14,12,12,\r\n";
    auto torn = [&](const std::string& recordEnd) {
        return [=](const TempDir& d) {
            d.Write("vketres.txt", Record + recordEnd);
            d.Write("ketres.txt", TableLine + savedLine);
        };
    };
    // Writes the standard key with the given file lines replaced.
    auto keyWith = [](const std::map<int, std::string>& replaced) {
        return [replaced](const TempDir& d) {
            d.Write("corword.txt", KeyFileBytes(KeyWords(replaced)));
        };
    };
    const Row rows[] = {
        // The answer key.
        {"key missing",
         [](const TempDir& d) { fs::remove(d.File("corword.txt")); },
         {{"corword.txt", NoLine, E, K::FileMissing}}},
#ifndef _WIN32
        // Windows opens a name in any capitals.
        {"key under a name in other capitals",
         [](const TempDir& d) { fs::rename(d.File("corword.txt"), d.File("Corword.txt")); },
         {{"corword.txt", NoLine, E, K::FileMissing}}},
#endif
        {"key named with .txt twice",
         [](const TempDir& d) { fs::rename(d.File("corword.txt"), d.File("corword.txt.txt")); },
         {{"corword.txt", NoLine, E, K::FileMissing}}},
        {"key is a folder",
         [](const TempDir& d) {
             fs::remove(d.File("corword.txt"));
             fs::create_directory(d.File("corword.txt"));
         },
         {{"corword.txt", NoLine, E, K::IsAFolder}}},
        {"key is empty",
         [](const TempDir& d) { d.Write("corword.txt", ""); },
         {{"corword.txt", NoLine, E, K::KeyTooFewLines}}},
        {"key of 59 lines",
         [](const TempDir& d) {
             auto words = KeyWords();
             words.pop_back();
             d.Write("corword.txt", KeyFileBytes(words));
         },
         {{"corword.txt", NoLine, E, K::KeyTooFewLines}}},
        {"key of 60 lines, the last without a line end",
         [&](const TempDir& d) { d.Write("corword.txt", key.substr(0, key.size() - 2)); },
         {}},
        {"LF line ends",
         [](const TempDir& d) { d.Write("corword.txt", KeyFileBytes(KeyWords(), "\n")); },
         {}},
        {"CR line ends make one long line",
         [](const TempDir& d) { d.Write("corword.txt", KeyFileBytes(KeyWords(), "\r")); },
         {{"corword.txt", NoLine, E, K::KeyTooFewLines}, {"corword.txt", 1, W, K::KeyWordLong}}},
        {"an empty line among the 60",
         keyWith({{12, ""}}),
         {{"corword.txt", 12, E, K::KeyWordEmpty}}},
        {"an empty line slipped in: the last word moves to line 61",
         [](const TempDir& d) {
             auto words = KeyWords();
             words.insert(words.begin() + 11, "");
             d.Write("corword.txt", KeyFileBytes(words));
         },
         {{"corword.txt", 12, E, K::KeyWordEmpty}, {"corword.txt", 61, E, K::KeyWordsAfterKey}}},
        {"a word after line 60",
         [&](const TempDir& d) { d.Write("corword.txt", key + "EXTRA\r\n"); },
         {{"corword.txt", 61, E, K::KeyWordsAfterKey}}},
        {"blank lines and an end mark after line 60 are harmless",
         [&](const TempDir& d) { d.Write("corword.txt", key + "\r\n  \r\n\x1A"); },
         {}},
        {"byte-order mark",
         [&](const TempDir& d) { d.Write("corword.txt", "\xEF\xBB\xBF" + key); },
         {{"corword.txt", 1, E, K::KeyByteOrderMark}}},
        {"byte-order mark before a ten-letter word",
         [](const TempDir& d) {
             d.Write("corword.txt", "\xEF\xBB\xBF" + KeyFileBytes(KeyWords({{1, "VERJAARDAG"}})));
         },
         {{"corword.txt", 1, E, K::KeyByteOrderMark}}},
        {"small letters", keyWith({{5, "hond"}}), {{"corword.txt", 5, E, K::KeyWordNotInCapitals}}},
        {"one small letter",
         keyWith({{60, "HoND"}}),
         {{"corword.txt", 60, E, K::KeyWordNotInCapitals}}},
        {"trailing blank",
         keyWith({{7, "HOND "}}),
         {{"corword.txt", 7, E, K::KeyWordNotInCapitals}}},
        {"blanks only", keyWith({{8, "   "}}), {{"corword.txt", 8, E, K::KeyWordNotInCapitals}}},
        {"a blank past the tenth byte is never read",
         keyWith({{9, "VERJAARDAG "}}),
         {{"corword.txt", 9, W, K::KeyWordLong}}},
        {"longer than 10",
         keyWith({{30, "VERJAARDAGEN"}}),
         {{"corword.txt", 30, W, K::KeyWordLong}}},
        {"UTF-8 accented letter",
         keyWith({{3, "CAF\xC3\x89"}}),
         {{"corword.txt", 3, E, K::KeyWordUtf8}}},
        {"UTF-8 letter that starts at the tenth byte",
         keyWith({{3, "ABCDEFGHI\xC3\x89"}}),
         {{"corword.txt", 3, E, K::KeyWordUtf8}}},
        {"UTF-8 letter past the tenth byte is never read",
         keyWith({{3, "ABCDEFGHIJ\xC3\x89"}}),
         {{"corword.txt", 3, W, K::KeyWordLong}}},
        // Only a to z are put in capitals: an accented letter matches only
        // in the case the key has it in.
        {"Windows-1252 accented capitals", keyWith({{3, "CAF\xC9\xC9N\xC3"}}),
         {{"corword.txt", 3, W, K::KeyWordAccentedCase}}},
        {"an accented small letter", keyWith({{4, "CAF\xE9"}}),
         {{"corword.txt", 4, W, K::KeyWordAccentedCase}}},
        {"the capitals with a small letter outside the 0xC0 row",
         keyWith({{5, "\x8A\x8C\x8E\x9F"}}),
         {{"corword.txt", 5, W, K::KeyWordAccentedCase}}},
        {"signs and a letter that have no other case in Windows-1252",
         keyWith({{6, "12\xD7" "3\xF7"}, {7, "STRA\xDF" "E"}, {8, "\x80URO\xAA"}}),
         {}},
        {"an accented capital past the tenth byte is never read",
         keyWith({{9, "VERJAARDAG\xC9"}}),
         {{"corword.txt", 9, W, K::KeyWordLong}}},
        {"a long word with an accented capital in its first ten",
         keyWith({{10, "CAF\xC9TARIA-1"}}),
         {{"corword.txt", 10, W, K::KeyWordAccentedCase}, {"corword.txt", 10, W, K::KeyWordLong}}},
        {"a key of accented capitals is listed for ten lines, then counted",
         KeyWithEachWord([](std::string& word) { word += "\xC9"; }),
         [] {
             std::vector<Where> ten;
             for (std::int64_t line = 1; line <= 10; ++line) {
                 ten.emplace_back("corword.txt", line, W, K::KeyWordAccentedCase);
             }
             ten.emplace_back("corword.txt", NoLine, W, K::KeyWordAccentedCaseMore);
             return ten;
         }()},
        // What a participant cannot type, or does not: the word can then
        // never be matched.
        {"a tab after the word", keyWith({{5, "W05\t"}}),
         {{"corword.txt", 5, E, K::KeyWordUntypeable}}},
        {"a NUL byte", keyWith({{6, std::string("W0\0" "6", 4)}}),
         {{"corword.txt", 6, E, K::KeyWordUntypeable}}},
        {"a Ctrl-Z inside the word", keyWith({{7, "W07\x1A"}}),
         {{"corword.txt", 7, E, K::KeyWordUntypeable}}},
        {"a form feed", keyWith({{8, "\fW08"}}), {{"corword.txt", 8, E, K::KeyWordUntypeable}}},
        {"the control character DEL", keyWith({{9, "W\x7F" "09"}}),
         {{"corword.txt", 9, E, K::KeyWordUntypeable}}},
        {"a byte that Windows-1252 leaves unassigned", keyWith({{10, "W1\x90" "0"}}),
         {{"corword.txt", 10, E, K::KeyWordUntypeable}}},
        {"a trailing non-breaking space", keyWith({{11, "W11\xA0"}}),
         {{"corword.txt", 11, E, K::KeyWordNonBreakingSpace}}},
        {"a trailing semicolon", keyWith({{12, "W12;"}}),
         {{"corword.txt", 12, E, K::KeyWordSpreadsheetMark}}},
        {"in double quotes", keyWith({{13, "\"W13\""}}),
         {{"corword.txt", 13, E, K::KeyWordSpreadsheetMark}}},
        {"a tab past the tenth byte is never read",
         keyWith({{14, "VERJAARDAG\t"}}),
         {{"corword.txt", 14, W, K::KeyWordLong}}},
        // A spreadsheet's marks on most lines are named once for the key.
        {"a key saved from a spreadsheet with quotes and semicolons",
         KeyWithEachWord([](std::string& word) { word = "\"" + word + "\";"; }),
         {{"corword.txt", NoLine, E, K::KeyWordsQuoted},
          {"corword.txt", NoLine, E, K::KeyWordsSemicolons}}},
        {"every key word in quotes, one of them with a tab as well",
         KeyWithEachWord([](std::string& word) { word = "\"" + word + "\""; }, {{7, "W07\t"}}),
         {{"corword.txt", NoLine, E, K::KeyWordsQuoted},
          {"corword.txt", 7, E, K::KeyWordUntypeable}}},
        {"two quoted words among 60 are listed line by line",
         keyWith({{3, "\"W03\""}, {40, "\"W40\""}}),
         {{"corword.txt", 3, E, K::KeyWordSpreadsheetMark},
          {"corword.txt", 40, E, K::KeyWordSpreadsheetMark}}},
        {"quotes past the tenth byte are never read",
         KeyWithEachWord([](std::string& word) { word += "-------\""; }),
         [] {
             std::vector<Where> found;
             for (std::int64_t line = 1; line <= 10; ++line) {
                 found.emplace_back("corword.txt", line, W, K::KeyWordLong);
             }
             found.emplace_back("corword.txt", NoLine, W, K::KeyWordLongMore);
             return found;
         }()},
        {"a key saved from a table of one series per row",
         [](const TempDir& d) { d.Write("corword.txt", SeriesRows("")); },
         {{"corword.txt", NoLine, E, K::KeySeriesInRows}}},
        {"the same, every word in quotes and after a byte-order mark",
         [](const TempDir& d) { d.Write("corword.txt", "\xEF\xBB\xBF" + SeriesRows("\"")); },
         {{"corword.txt", 1, E, K::KeyByteOrderMark},
          {"corword.txt", NoLine, E, K::KeySeriesInRows}}},
        {"a key of rows with CR line ends is one line: the line ends are the cause",
         [](const TempDir& d) {
             std::string crRows = SeriesRows("");
             std::erase(crRows, '\n');
             d.Write("corword.txt", crRows);
         },
         {{"corword.txt", NoLine, E, K::KeyTooFewLines},
          {"corword.txt", 1, E, K::KeyWordSpreadsheetMark}}},
        {"same word twice in one series",
         keyWith({{2, StandardKeyWord(1)}}),
         {{"corword.txt", 2, W, K::KeyWordRepeated}}},
        {"same word in two series is fine", keyWith({{4, StandardKeyWord(1)}}), {}},
        {"long words alike in their first ten bytes are the same word",
         [](const TempDir& d) {
             auto words = KeyWords();
             words[56] = "VERJAARDAGEN";
             words[59] = "VERJAARDAGSFEEST";
             d.Write("corword.txt", KeyFileBytes(words));
         },
         {{"corword.txt", 57, W, K::KeyWordLong},
          {"corword.txt", 60, W, K::KeyWordLong},
          {"corword.txt", 60, W, K::KeyWordRepeated}}},
        {"a key in small letters is listed for ten lines, then counted",
         KeyWithEachWord([](std::string& word) { word[0] = 'w'; }),
         [] {
             std::vector<Where> ten;
             for (std::int64_t line = 1; line <= 10; ++line) {
                 ten.emplace_back("corword.txt", line, E, K::KeyWordNotInCapitals);
             }
             ten.emplace_back("corword.txt", NoLine, E, K::KeyWordNotInCapitalsMore);
             return ten;
         }()},

        {"the key open in a spreadsheet",
         [](const TempDir& d) { d.Write(".~lock.corword.txt#", ",,pc7,16.12.2024 10:02,x;"); },
         {{"corword.txt", NoLine, E, K::HeldBySpreadsheet}}},
        {"a lock file of another name is no hold",
         [](const TempDir& d) { d.Write(".~lock.ketres.ods#", ",,pc7,16.12.2024 10:02,x;"); },
         {}},
        {"the key open in Excel",
         [](const TempDir& d) { d.Write("~$corword.txt", "lab"); },
         {{"corword.txt", NoLine, E, K::HeldBySpreadsheet}}},
        {"an owner file of another name is no hold",
         [](const TempDir& d) { d.Write("~$ketres.xlsx", "lab"); },
         {}},

        // The participant record file.
        {"record open in a spreadsheet",
         [](const TempDir& d) { d.Write(".~lock.vketres.txt#", ""); },
         {{"vketres.txt", NoLine, E, K::HeldBySpreadsheet}}},
        {"record open in Excel",
         [](const TempDir& d) { d.Write("~$vketres.txt", ""); },
         {{"vketres.txt", NoLine, E, K::HeldBySpreadsheet}}},
        {"record missing",
         [](const TempDir& d) { fs::remove(d.File("vketres.txt")); },
         {{"vketres.txt", NoLine, E, K::FileMissing}}},
        {"record is a folder",
         [](const TempDir& d) {
             fs::remove(d.File("vketres.txt"));
             fs::create_directory(d.File("vketres.txt"));
         },
         {{"vketres.txt", NoLine, E, K::IsAFolder}}},
        {"record empty",
         [](const TempDir& d) { d.Write("vketres.txt", ""); },
         {{"vketres.txt", NoLine, E, K::RecordEmpty}}},
        {"record of empty lines",
         [](const TempDir& d) { d.Write("vketres.txt", "\r\n\r\n"); },
         {{"vketres.txt", NoLine, E, K::RecordEmpty}}},
        {"record that is only a Ctrl-Z reads as empty",
         [](const TempDir& d) { d.Write("vketres.txt", "\x1A\r\nP023\r\n"); },
         {{"vketres.txt", 1, W, K::RecordCtrlZEndsText}, {"vketres.txt", NoLine, E, K::RecordEmpty}}},
        // A Ctrl-Z that the save copies, or that hides what follows it.
        {"a Ctrl-Z inside a record line",
         [](const TempDir& d) { d.Write("vketres.txt", "P023\r\n2\x1A" "1\r\nV\r\n16/12/2024\r\n"); },
         {{"vketres.txt", 2, W, K::RecordCtrlZInLine}}},
        {"a Ctrl-Z at the end of the last line",
         [](const TempDir& d) { d.Write("vketres.txt", "P023\r\n21\r\nV\r\n16/12/2024\x1A"); },
         {{"vketres.txt", 4, W, K::RecordCtrlZInLine}},
         {{"vketres.txt", 4, N, K::RecordLastLineUnended}}},
        {"a record that ends in a Ctrl-Z",
         [&](const TempDir& d) { d.Write("vketres.txt", Record + "\x1A"); },
         {{"vketres.txt", 5, W, K::RecordCtrlZEndsText}}},
        {"a Ctrl-Z that leaves lines unread",
         [](const TempDir& d) { d.Write("vketres.txt", "P023\r\n21\r\n\x1AV\r\n16/12/2024\r\n"); },
         {{"vketres.txt", 3, W, K::RecordCtrlZEndsText},
          {"vketres.txt", NoLine, W, K::RecordFieldCount}}},
        // A byte-order mark that the save would copy into the table.
        {"record with a UTF-8 byte-order mark",
         [&](const TempDir& d) { d.Write("vketres.txt", "\xEF\xBB\xBF" + Record); },
         {{"vketres.txt", 1, E, K::RecordByteOrderMark}}},
        {"record of a byte-order mark alone, as Notepad saves an empty file",
         [](const TempDir& d) { d.Write("vketres.txt", "\xEF\xBB\xBF"); },
         {{"vketres.txt", 1, E, K::RecordByteOrderMark},
          {"vketres.txt", NoLine, E, K::RecordEmpty}},
         {{"vketres.txt", 1, N, K::RecordLastLineUnended}}},
        {"a byte-order mark before six scores: saved already",
         [&](const TempDir& d) { d.Write("vketres.txt", "\xEF\xBB\xBF" + Scores); },
         {{"vketres.txt", 1, E, K::RecordByteOrderMark},
          {"vketres.txt", 1, E, K::RecordAlreadySaved}}},
        {"record already saved",
         [&](const TempDir& d) { d.Write("vketres.txt", Record + Scores); },
         {{"vketres.txt", 5, E, K::RecordAlreadySaved}}},
        {"record already saved, then an empty line",
         [&](const TempDir& d) { d.Write("vketres.txt", Record + Scores + "\r\n"); },
         {{"vketres.txt", 5, E, K::RecordAlreadySaved}}},
        {"record saved with an empty record",
         [&](const TempDir& d) { d.Write("vketres.txt", Scores); },
         {{"vketres.txt", 1, E, K::RecordAlreadySaved}}},
        {"six numbers that cannot be scores",
         // The block scores do not add up to the span score.
         [](const TempDir& d) { d.Write("vketres.txt", "17\r\n23\r\n1\r\n2\r\n3\r\n4\r\n"); },
         {{"vketres.txt", NoLine, W, K::RecordFieldCount}}},
        {"a comma inside a line",
         [](const TempDir& d) { d.Write("vketres.txt", "P023\r\n21\r\nV\r\n16,12,2024\r\n"); },
         {{"vketres.txt", 4, E, K::RecordComma}, {"vketres.txt", NoLine, W, K::RecordFieldCount}}},
        // What the save would turn into garbage.
        // A last line without a line break gets one from the save.
        {"record's last line without a line break, as Notepad saves it",
         [](const TempDir& d) { d.Write("vketres.txt", "P023\r\n21\r\nV\r\n16/12/2024"); },
         {},
         {{"vketres.txt", 4, N, K::RecordLastLineUnended}}},
        {"record ending in a CR without its LF",
         [](const TempDir& d) { d.Write("vketres.txt", "P023\r\n21\r\nV\r\n16/12/2024\r"); },
         {},
         {{"vketres.txt", 4, N, K::RecordLastLineUnended}}},
        {"a two-line record from Notepad, its age last",
         [](const TempDir& d) {
             d.Write("vketres.txt", "P017\r\n23");
             d.Write("ketres.txt", "P016,31,40,36,30,10,10,10,\r\n");
         },
         {},
         {{"vketres.txt", 2, N, K::RecordLastLineUnended}}},
        // Unless the record ends with the start of the scores that the
        // table's last line holds for it: a save that stopped part way.
        {"the record ends in two scores of the table's last line, the last cut",
         torn("52\r\n4"),
         {{"vketres.txt", 5, E, K::RecordEndsWithPartScores}}},
        {"the record ends in five scores of the table's last line",
         torn("52\r\n47\r\n38\r\n14\r\n12\r\n"),
         {{"vketres.txt", 5, E, K::RecordEndsWithPartScores}}},
        {"the record ends in the first score of the table's last line",
         torn("52"),
         {{"vketres.txt", 5, E, K::RecordEndsWithPartScores}}},
        {"a last line that is no start of the scores is the record's own",
         torn("5\r\n"),
         {{"vketres.txt", NoLine, W, K::RecordFieldCount}}},
        {"the last record line cut short is no score of the table's line",
         torn("4"),
         {{"vketres.txt", NoLine, W, K::RecordFieldCount}},
         {{"vketres.txt", 5, N, K::RecordLastLineUnended}}},
        {"record saved as Unicode (UTF-16)",
         [](const TempDir& d) {
             std::string utf16 = "\xFF\xFE";
             for (char c : Record) {
                 utf16 += c;
                 utf16 += '\0';
             }
             d.Write("vketres.txt", utf16);
         },
         {{"vketres.txt", NoLine, E, K::RecordUtf16}}},
        {"a NUL byte in a record line",
         [](const TempDir& d) {
             d.Write("vketres.txt", std::string("P023\r\n2") + '\0' + "1\r\nV\r\n16/12/2024\r\n");
         },
         {{"vketres.txt", 2, E, K::RecordNulByte}}},
        {"record with CR line ends is one field",
         [](const TempDir& d) { d.Write("vketres.txt", "P023\r21\rV\r16/12/2024\r"); },
         {{"vketres.txt", 1, E, K::RecordLoneCr}}},
        {"a stray CR inside a record line",
         [](const TempDir& d) { d.Write("vketres.txt", "P023\r\n2\r1\r\nV\r\n16/12/2024\r\n"); },
         {{"vketres.txt", 2, E, K::RecordLoneCr}}},
        {"record larger than 1 MiB",
         [](const TempDir& d) { d.Write("vketres.txt", Record + std::string(1024 * 1024, 'x')); },
         {{"vketres.txt", NoLine, E, K::RecordTooLarge}}},
        {"a record with an item more than the table's lines",
         [&](const TempDir& d) { d.Write("vketres.txt", Record + "rechts\r\n"); },
         {{"vketres.txt", NoLine, W, K::RecordFieldCount}}},

        // The results table.
        {"table re-saved by a spreadsheet with semicolons",
         [](const TempDir& d) {
             d.Write("ketres.txt", "P021;23;M;12/12/2024;48;41;30;12;10;8;\r\n"
                                   "P022;20;V;13/12/2024;55;50;41;14;15;12;\r\n");
         },
         {{"ketres.txt", 1, W, K::TableSemicolons}}},
        {"with semicolons and quotes, and a line the program added since",
         [&](const TempDir& d) {
             d.Write("ketres.txt", "\"P021\";23;\"M\";\"12/12/2024\";48;41;30;12;10;8\r\n"
                                   "\"P022\";20;\"V\";\"13/12/2024\";55;50;41;14;15;12\r\n" +
                                       TableLine);
         },
         {{"ketres.txt", 1, W, K::TableSemicolons}}},
        // A spreadsheet set to commas leaves its marks too.
        {"table re-saved without the last commas and with LF line ends",
         [](const TempDir& d) {
             d.Write("ketres.txt", "P021,23,M,12/12/2024,48,41,30,12,10,8\n"
                                   "P022,20,V,13/12/2024,55,50,41,14,15,12\n");
         },
         {{"ketres.txt", 1, W, K::TableResaved}}},
        {"with quotes around texts, and a line the program added since",
         [&](const TempDir& d) {
             d.Write("ketres.txt", "\"P021\",23,\"M\",\"12/12/2024\",48,41,30,12,10,8\r\n"
                                   "\"P022\",20,\"V\",\"13/12/2024\",55,50,41,14,15,12\r\n" +
                                       TableLine);
         },
         {{"ketres.txt", 1, W, K::TableResaved}}},
        {"the program's lines with LF line ends alone",
         [&](const TempDir& d) {
             d.Write("ketres.txt", TableLine.substr(0, TableLine.size() - 2) + "\n" +
                                       NextTableLine.substr(0, NextTableLine.size() - 2) + "\n");
         },
         {{"ketres.txt", 1, W, K::TableResaved}}},
        {"a table of one line, re-saved",
         [](const TempDir& d) { d.Write("ketres.txt", "P021,23,M,12/12/2024,48,41,30,12,10,8\r\n"); },
         {{"ketres.txt", 1, W, K::TableResaved}}},
        {"one line that lost its last comma among others is no re-saved table",
         [&](const TempDir& d) {
             d.Write("ketres.txt", TableLine + "P022,20,V,13/12/2024,55,50,41,14,15,12\r\n" +
                                       TableLine);
         },
         {}},
        {"semicolons in a record item are no re-saved table",
         [](const TempDir& d) {
             d.Write("ketres.txt", "P021,a;b;c;d;e;f;g,23,M,12/12/2024,48,41,30,12,10,8,\r\n" +
                                       NextTableLine);
         },
         {{"ketres.txt", 1, W, K::TableFieldCount}}},
        {"table missing",
         [](const TempDir& d) { fs::remove(d.File("ketres.txt")); },
         {{"ketres.txt", NoLine, E, K::FileMissing}}},
        {"table is a folder",
         [](const TempDir& d) {
             fs::remove(d.File("ketres.txt"));
             fs::create_directory(d.File("ketres.txt"));
         },
         {{"ketres.txt", NoLine, E, K::IsAFolder}}},
        {"table empty", [](const TempDir& d) { d.Write("ketres.txt", ""); }, {}},
        {"table open in a spreadsheet",
         [](const TempDir& d) { d.Write(".~lock.ketres.txt#", ",,pc7,16.12.2024 10:02,x;"); },
         {{"ketres.txt", NoLine, E, K::HeldBySpreadsheet}}},
        {"table open in Excel, and in LibreOffice too",
         [](const TempDir& d) {
             d.Write("~$ketres.txt", "lab");
             d.Write(".~lock.ketres.txt#", "");
         },
         {{"ketres.txt", NoLine, E, K::HeldBySpreadsheet}}},
        {"the lock file of a missing table: the save stops at the missing file",
         [](const TempDir& d) {
             fs::remove(d.File("ketres.txt"));
             d.Write(".~lock.ketres.txt#", "");
         },
         {{"ketres.txt", NoLine, E, K::FileMissing}}},
        {"table's last line without a line break",
         [&](const TempDir& d) {
             d.Write("ketres.txt", TableLine + NextTableLine.substr(0, NextTableLine.size() - 2));
         },
         {},
         {{"ketres.txt", 2, N, K::TableLastLineUnended}}},
        {"table's last line cut after a digit",
         [&](const TempDir& d) { d.Write("ketres.txt", TableLine + "P022,20,V,13/12/2024,55,50,4"); },
         {{"ketres.txt", 2, E, K::TableLastLineCut}}},
        {"table's last line cut before the comma of its last score",
         [&](const TempDir& d) {
             d.Write("ketres.txt", TableLine + NextTableLine.substr(0, NextTableLine.size() - 3));
         },
         {{"ketres.txt", 2, E, K::TableLastLineCut}}},
        {"table's last line cut right after a comma",
         [&](const TempDir& d) { d.Write("ketres.txt", TableLine + "P022,20,V,13/12/2024,55,"); },
         {{"ketres.txt", 2, E, K::TableLastLineCut}}},
        {"a table of one line, cut",
         [](const TempDir& d) { d.Write("ketres.txt", "P021,23,M,12/12/2024,4"); },
         {{"ketres.txt", 1, E, K::TableLastLineCut}}},
        {"table ending in a Ctrl-Z",
         [&](const TempDir& d) { d.Write("ketres.txt", TableLine + TableLine + "\x1A"); },
         {{"ketres.txt", 3, W, K::EndsWithCtrlZ}}},
        {"a Ctrl-Z right after the last results line",
         [&](const TempDir& d) { d.Write("ketres.txt", TableLine + "P022,20,V,1,2,3,4,5,6,\x1A"); },
         {{"ketres.txt", 2, W, K::EndsWithCtrlZ}}},
        {"rows of different length",
         [&](const TempDir& d) {
             d.Write("ketres.txt",
                     TableLine + "P022,20,V,13/12/2024,55,50,41,14,15,12,1,2,\r\n" + TableLine);
         },
         {{"ketres.txt", 2, W, K::TableFieldCount}}},
        // A line written twice, and a participant who looks saved already.
        {"the table's last two lines are the same",
         [&](const TempDir& d) { d.Write("ketres.txt", TableLine + NextTableLine + NextTableLine); },
         {{"ketres.txt", 3, W, K::TableLastLinesEqual}}},
        {"two equal lines that are not the last two",
         [&](const TempDir& d) { d.Write("ketres.txt", TableLine + TableLine + NextTableLine); },
         {}},
        {"the table's last line is this record with six scores",
         [&](const TempDir& d) {
             d.Write("ketres.txt", TableLine + NextTableLine + "P023,21,V,16/12/2024,5,5,5,5,0,0,\r\n");
         },
         {{"ketres.txt", 3, W, K::TableEndsWithThisRecord}}},
        {"the last line of a record with a line more is another record",
         [&](const TempDir& d) {
             d.Write("ketres.txt",
                     TableLine + NextTableLine + "P023,21,V,16/12/2024,R,5,5,5,5,0,0,\r\n");
         },
         {{"ketres.txt", 3, W, K::TableFieldCount}}},
        {"the last line of a record with a line less is another record",
         [&](const TempDir& d) {
             d.Write("ketres.txt", TableLine + "P023,21,V,5,5,5,5,0,0,\r\n");
             d.Write("vketres.txt", "P023\r\n21\r\n");
         },
         {{"vketres.txt", NoLine, W, K::RecordFieldCount}, {"ketres.txt", 1, W, K::TableFieldCount}}},
        {"an empty line in the table",
         [&](const TempDir& d) { d.Write("ketres.txt", TableLine + "\r\n" + TableLine); },
         {{"ketres.txt", 2, W, K::TableFieldCount}}},

        // The file of typed words, where there is one.
        {"an empty antwoord.txt", [](const TempDir& d) { d.Write("antwoord.txt", ""); }, {}},
        {"antwoord.txt with lines", [](const TempDir& d) { d.Write("antwoord.txt", "a,b\r\n"); },
         {}},
        {"antwoord.txt is a folder",
         [](const TempDir& d) { fs::create_directory(d.File("antwoord.txt")); },
         {{"antwoord.txt", NoLine, E, K::IsAFolder}}},
        {"antwoord.txt's last line without a line break",
         [](const TempDir& d) { d.Write("antwoord.txt", "a,b\r\nc,d"); },
         {},
         {{"antwoord.txt", 2, N, K::AnswerLastLineUnended}}},
        // A line cut inside a quoted field would swallow the next sheet's.
        {"antwoord.txt cut inside a quoted field",
         [](const TempDir& d) { d.Write("antwoord.txt", "a,b\r\nc,\"d,e"); },
         {{"antwoord.txt", 2, E, K::AnswerFileOpenQuote}}},
        {"a quote opened on an earlier line and never closed",
         [](const TempDir& d) { d.Write("antwoord.txt", "a,\"b\r\nc,d\r\n"); },
         {{"antwoord.txt", 1, E, K::AnswerFileOpenQuote}}},
        {"quoted fields with line breaks, commas and doubled quotes are whole",
         [](const TempDir& d) {
             d.Write("antwoord.txt", "a,\"b\r\nc\",\"\"\"x\"\",y\"\"\"\r\n\"\",z\r\n");
         },
         {}},
        {"a quote inside a field that does not begin with one is text",
         [](const TempDir& d) { d.Write("antwoord.txt", "a,b\"c\r\n"); },
         {}},
        {"a doubled quote across the reader's blocks",
         [](const TempDir& d) {
             // The pair at bytes 65535 and 65536, either side of the first
             // block's end.
             d.Write("antwoord.txt", "\"" + std::string(64 * 1024 - 2, 'x') + "\"\"y\"\r\n");
         },
         {}},
        {"antwoord.txt ending in a Ctrl-Z",
         [](const TempDir& d) { d.Write("antwoord.txt", "a,b\r\n\x1A"); },
         {{"antwoord.txt", 2, W, K::EndsWithCtrlZ}}},
        {"antwoord.txt open in a spreadsheet",
         [](const TempDir& d) {
             d.Write("antwoord.txt", "");
             d.Write(".~lock.antwoord.txt#", ",,pc7,16.12.2024 10:02,x;");
         },
         {{"antwoord.txt", NoLine, E, K::HeldBySpreadsheet}}},
        {"antwoord.txt open in Excel",
         [](const TempDir& d) {
             d.Write("antwoord.txt", "");
             d.Write("~$antwoord.txt", "lab");
         },
         {{"antwoord.txt", NoLine, E, K::HeldBySpreadsheet}}},
        {"antwoord.txt made with .txt twice",
         [](const TempDir& d) { d.Write("antwoord.txt.txt", ""); },
         {{"antwoord.txt", NoLine, W, K::AnswerFileNearName}}},
        {"the lock file of no antwoord.txt is nothing", 
         [](const TempDir& d) { d.Write(".~lock.antwoord.txt#", ""); }, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        WriteCleanFolder(dir);
        row.spoil(dir);
        const auto before = FolderSnapshot(dir.path());
        FolderReport report = CheckFolder(dir.path());
        EXPECT_EQ(Places(report), row.findings) << Describe(report);
        bool anyError = std::any_of(row.findings.begin(), row.findings.end(),
                                    [](const Where& w) { return std::get<2>(w) == E; });
        EXPECT_EQ(report.verdict, anyError ? Verdict::NotReady : Verdict::Ready);
        EXPECT_EQ(NotePlaces(report), row.notes) << Describe(report);
        for (const Finding& finding : report.notes) {
            EXPECT_EQ(finding.severity, Severity::Note);
        }
        for (const Finding& finding : report.findings) {
            EXPECT_FALSE(finding.what.empty());
            EXPECT_FALSE(finding.fix.empty());
            // Every argument of the wording filled in.
            EXPECT_EQ(finding.what.find_first_of("{}"), std::string::npos) << finding.what;
            EXPECT_EQ(finding.fix.find_first_of("{}"), std::string::npos) << finding.fix;
        }
        EXPECT_EQ(FolderSnapshot(dir.path()), before) << "the check changed the folder";
    }
}

TEST(FolderCheckTest, ExamplesFolderIsReady) {
    TempDir dir;
    for (const char* name : {"corword.txt", "vketres.txt", "ketres.txt"}) {
        fs::copy_file(ExamplesFolder() / name, dir.File(name));
    }
    FolderReport report = CheckFolder(dir.path());
    EXPECT_TRUE(report.findings.empty()) << Describe(report);
    EXPECT_EQ(report.verdict, Verdict::Ready);
}

}  // namespace
}  // namespace woordreeks::testing
