// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/FolderCheck.h"

#include "check/FolderFixture.h"
#include "check/ReportText.h"
#include "support/SheetData.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace woordreeks::testing {
namespace {

// The lines the lab reads, word for word, where a finding's wording depends
// on what was found: a count (one or many), a choice of phrase, a place.
TEST(FindingTextTest, WordingFollowsWhatWasFound) {
    const std::string addMissing =
        "add the missing words, one per line, in the order they were shown (series of 3, 2, 5, "
        "3, 5, 3, 6, 4, 6, 2, 4, 5, 2, 6 and 4 words)";
    const std::string reads = "the program reads 60 key words, one per line, so ";
    const std::string oddMend =
        "check this line in a spreadsheet: a record with an item more or less, or a comma inside "
        "an item, shifts the columns";
#ifdef _WIN32
    const std::string vketresLineBreak =
        "type echo.>> vketres.txt in a Command Prompt in the folder";
    const std::string removeLockFile =
        "type del /a \".~lock.ketres.txt#\" in a Command Prompt in the folder";
#else
    const std::string vketresLineBreak = "printf '\\r\\n' >> vketres.txt";
    const std::string removeLockFile = "rm '.~lock.ketres.txt#' in the folder";
#endif
    const std::string closeSpreadsheet =
        "close the file in the spreadsheet without saving it there (its save would write its own "
        "copy over the file, without the lines added since it opened it). If no spreadsheet has "
        "it open, the lock file was left behind by one that crashed or by a computer switched "
        "off with the file open: delete it, " +
        removeLockFile;
    // Writes the standard key with the given file lines replaced.
    auto keyWith = [](const std::map<int, std::string>& replaced) {
        return [replaced](const TempDir& d) {
            d.Write("corword.txt", KeyFileBytes(KeyWords(replaced)));
        };
    };
    struct Row {
        const char* name;
        std::function<void(const TempDir&)> spoil;
        FindingKind kind;
        std::string text;  // the first finding of that kind
    };
    const Row rows[] = {
        {"empty key", [](const TempDir& d) { d.Write("corword.txt", ""); }, K::KeyTooFewLines,
         "corword.txt: error: is empty: " + reads +
             "key words 1 to 60 are missing. To mend: " + addMissing},
        {"key of one line", [](const TempDir& d) { d.Write("corword.txt", "W01\r\n"); },
         K::KeyTooFewLines,
         "corword.txt: error: has only 1 line: " + reads +
             "key words 2 to 60 are missing. To mend: " + addMissing},
        {"key of 59 lines",
         [](const TempDir& d) { d.Write("corword.txt", KeyFileBytes(FirstKeyWords(59))); },
         K::KeyTooFewLines,
         "corword.txt: error: has only 59 lines: " + reads +
             "key word 60 (series 15, word 4) is missing. To mend: " + addMissing},
        {"key with a CR alone for its line ends",
         [](const TempDir& d) { d.Write("corword.txt", "W01\rW02\r"); }, K::KeyTooFewLines,
         "corword.txt: error: has only 1 line: " + reads +
             "key words 2 to 60 are missing. To mend: its lines end in a CR alone, which the "
             "program does not take for a line end: save it with Windows (CR LF) line ends"},
        {"key word with small letters and a blank", keyWith({{5, "ho nd"}}),
         K::KeyWordNotInCapitals,
         "corword.txt line 5: error: key word 5 (series 2, word 2) 'ho nd' holds small letters "
         "and blanks; answers are compared in capitals and without blanks, so it can never be "
         "matched. To mend: write it as 'HOND'"},
        {"key word of blanks only", keyWith({{8, "   "}}), K::KeyWordNotInCapitals,
         "corword.txt line 8: error: key word 8 (series 3, word 3) '   ' holds a blank; answers "
         "are compared in capitals and without blanks, so it can never be matched. To mend: write "
         "the word that was shown there"},
        {"key word of more than 20 bytes", keyWith({{31, "VERJAARDAGSFEESTJEMETTAART"}}),
         K::KeyWordLong,
         "corword.txt line 31: warning: key word 31 (series 8, word 4) 'VERJAARDAGSFEESTJEME'... "
         "is longer than 10 characters: the program compares only its first 10, 'VERJAARDAG', as "
         "many as an answer box takes. To mend: nothing to do if that is meant; otherwise check "
         "the line"},
        {"key word with bytes no character stands for", keyWith({{9, "\t\x81\x8Dx"}}),
         K::KeyWordUntypeable,
         "corword.txt line 9: error: key word 9 (series 3, word 4) '<09><81><8D>x' holds a tab "
         "(<09>), which no one can type into an answer box, so it can never be matched. To mend: "
         "write it as 'X'"},
        {"key word with a byte Windows-1252 leaves unassigned", keyWith({{9, "HO\x8DND"}}),
         K::KeyWordUntypeable,
         "corword.txt line 9: error: key word 9 (series 3, word 4) 'HO<8D>ND' holds a byte that "
         "Windows-1252 leaves unassigned (<8D>), which no one can type into an answer box, so it "
         "can never be matched. To mend: write it as 'HOND'"},
        {"key word of a Ctrl-Z alone", keyWith({{60, "\x1A"}}), K::KeyWordUntypeable,
         "corword.txt line 60: error: key word 60 (series 15, word 4) '<1A>' holds a Ctrl-Z "
         "(<1A>), which no one can type into an answer box, so it can never be matched. To mend: "
         "write the word that was shown there"},
        {"key word with a non-breaking space", keyWith({{2, "hond\xA0"}}),
         K::KeyWordNonBreakingSpace,
         "corword.txt line 2: error: key word 2 (series 1, word 2) 'hond\xC2\xA0' holds a "
         "non-breaking space (<A0>), which looks like a blank: a participant types a blank for "
         "it, and answers are compared without blanks, so it can never be matched. To mend: "
         "write it as 'HOND'"},
        {"key word from a spreadsheet, in quotes", keyWith({{4, "\"VERJAARDAGEN\";;"}}),
         K::KeyWordSpreadsheetMark,
         "corword.txt line 4: error: key word 4 (series 2, word 1) '\"VERJAARDA' holds a double "
         "quote, as a spreadsheet puts around a text when it saves as text: a participant types "
         "the word without it, so it can never be matched. To mend: write it as 'VERJAARDAGEN', "
         "one word per line and nothing else (in a spreadsheet: one column, saved as text "
         "without quotes)"},
        {"key word from a spreadsheet, with a semicolon", keyWith({{4, "kat;"}}),
         K::KeyWordSpreadsheetMark,
         "corword.txt line 4: error: key word 4 (series 2, word 1) 'kat;' holds a semicolon, as "
         "a spreadsheet puts between columns when it saves as text: a participant types the "
         "word without it, so it can never be matched. To mend: write it as 'KAT', one word per "
         "line and nothing else (in a spreadsheet: one column, saved as text without quotes)"},
        {"eleven empty key words", keyWith([] {
             std::map<int, std::string> empty;
             for (int line = 1; line <= 11; ++line) {
                 empty[line * 2] = "";
             }
             return empty;
         }()),
         K::KeyWordEmptyMore,
         "corword.txt: error: and 1 more lines are empty. To mend: write the words that were "
         "shown there"},
        {"record line with one comma",
         [](const TempDir& d) { d.Write("vketres.txt", "P023\r\n21,5\r\nV\r\n16/12/2024\r\n"); },
         K::RecordComma,
         "vketres.txt line 2: error: this line holds 1 comma, which makes an extra field in the "
         "results line. To mend: write it without commas (16/12/2024 rather than 16,12,2024)"},
        {"record line with two commas",
         [](const TempDir& d) { d.Write("vketres.txt", "P023\r\n21\r\nV\r\n16,12,2024\r\n"); },
         K::RecordComma,
         "vketres.txt line 4: error: this line holds 2 commas, which make extra fields in the "
         "results line. To mend: write it without commas (16/12/2024 rather than 16,12,2024)"},
        {"record's last line without a line break",
         [](const TempDir& d) { d.Write("vketres.txt", "P023\r\n21\r\nV\r\n16/12/2024"); },
         K::RecordLastLineUnended,
         "vketres.txt line 4: error: the last line '16/12/2024' does not end with a line break: "
         "the save appends the six scores right after it, so the first score would be glued "
         "onto that line (16/12/2024 would become 16/12/202457). To mend: add a line break at "
         "its end: " +
             vketresLineBreak},
        {"record with CR line ends",
         [](const TempDir& d) { d.Write("vketres.txt", "P023\r21\rV\r16/12/2024\r"); },
         K::RecordLoneCr,
         "vketres.txt line 1: error: this line holds a CR that ends no line (the line end of an "
         "old Mac, or a stray one): the save drops it, so the text on both sides of it runs "
         "together into one field, 'P02321V16/12/2024'. To mend: save it with Windows (CR LF) "
         "line ends, one item per line"},
        {"table that ends with this record's line",
         [](const TempDir& d) {
             d.Write("ketres.txt", TableLine + "P023,21,V,16/12/2024,5,5,5,5,0,0,\r\n");
         },
         K::TableEndsWithThisRecord,
         "ketres.txt line 2: warning: the last line is this participant's record "
         "'P023,21,V,16/12/2024,' with six scores: this participant looks saved already, by a "
         "program that stopped after writing this line. To mend: nothing to do if this is a new "
         "session of a participant with the same record. Otherwise their scores are the last "
         "six fields of that line, and a new start writes a second line for the same session: "
         "delete one of the two afterwards"},
        {"record of empty lines", [](const TempDir& d) { d.Write("vketres.txt", "\r\n"); },
         K::RecordEmpty,
         "vketres.txt: error: holds only empty lines: the results line would hold only the six "
         "scores, with nothing to tell whose they are. To mend: write this participant's record "
         "in it (participant code, age, ...), one item per line"},
        {"record with an item more",
         [](const TempDir& d) { d.Write("vketres.txt", Record + "x\r\n"); }, K::RecordFieldCount,
         "vketres.txt: warning: the next results line would have 11 fields, while most lines in "
         "ketres.txt have 10. To mend: check that vketres.txt holds the same items, one per line, "
         "as the earlier participants' records"},
        {"table line of one field",
         [](const TempDir& d) { d.Write("ketres.txt", TableLine + TableLine + "X\r\n"); },
         K::TableFieldCount,
         "ketres.txt line 3: warning: this line has 1 field, while 2 other lines have 10. To "
         "mend: " +
             oddMend},
        {"table of two lines unlike each other",
         [](const TempDir& d) { d.Write("ketres.txt", TableLine + "\r\n"); }, K::TableFieldCount,
         "ketres.txt line 1: warning: this line has 10 fields, while 1 other line has 0. To "
         "mend: " +
             oddMend},
        {"empty table line",
         [](const TempDir& d) { d.Write("ketres.txt", TableLine + "\r\n" + TableLine); },
         K::TableFieldCount,
         "ketres.txt line 2: warning: this line is empty, while 2 other lines have 10. To mend: " +
             oddMend},
        {"table open in LibreOffice",
         [](const TempDir& d) {
             d.Write(".~lock.ketres.txt#",
                     ",lab,pc7,16.12.2024 10:02,file:///home/lab/.config/libreoffice/4;");
         },
         K::HeldBySpreadsheet,
         "ketres.txt: error: is open in a spreadsheet: LibreOffice's lock file .~lock.ketres.txt# "
         "is beside it (made by lab on pc7, 16.12.2024 10:02), so the save would fail with "
         "\"I/O error 32.\" To mend: " +
             closeSpreadsheet},
        {"the lock file names the user's full name first, escapes and all",
         [](const TempDir& d) {
             d.Write(".~lock.ketres.txt#",
                     "Jan\\, de Vries,jan,pc\x01"
                     "7,16.12.2024 10:02,x;");
         },
         K::HeldBySpreadsheet,
         "ketres.txt: error: is open in a spreadsheet: LibreOffice's lock file .~lock.ketres.txt# "
         "is beside it (made by Jan, de Vries on pc?7, 16.12.2024 10:02), so the save would fail "
         "with \"I/O error 32.\" To mend: " +
             closeSpreadsheet},
        {"a lock file that says nothing",
         [](const TempDir& d) { d.Write(".~lock.ketres.txt#", ""); }, K::HeldBySpreadsheet,
         "ketres.txt: error: is open in a spreadsheet: LibreOffice's lock file .~lock.ketres.txt# "
         "is beside it, so the save would fail with \"I/O error 32.\" To mend: " +
             closeSpreadsheet},
        {"table missing", [](const TempDir& d) { std::filesystem::remove(d.File("ketres.txt")); },
         K::FileMissing,
         "ketres.txt: error: is missing, so the save would stop with \"File not found.\" To mend: "
         "put the lab's results table in the folder (an empty file will do), named ketres.txt in "
         "small letters"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        WriteCleanFolder(dir);
        row.spoil(dir);
        const FolderReport report = CheckFolder(dir.path());
        const auto found = std::find_if(report.findings.begin(), report.findings.end(),
                                        [&](const Finding& f) { return f.kind == row.kind; });
        ASSERT_NE(found, report.findings.end()) << Describe(report);
        EXPECT_EQ(FindingText(*found), row.text);
    }
}

}  // namespace
}  // namespace woordreeks::testing
