// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/FolderCheck.h"

#include "check/FolderFixture.h"
#include "check/ReportText.h"
#include "support/SheetData.h"
#include "support/TempDir.h"
#include "support/WorkingFolderGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace woordreeks::testing {
namespace {

// The lines the lab reads, word for word, where a finding's wording depends
// on what was found: a count (one or many), a choice of phrase, a place.
TEST(FindingTextTest, WordingFollowsWhatWasFound) {
    const std::string addMissing =
        "add the missing words, one per line, in the order they were shown (series of 3, 2, 5, "
        "3, 5, 3, 6, 4, 6, 2, 4, 5, 2, 6 and 4 words)";
    const std::string reads = "the program reads 60 key words, one per line, so ";
    const std::string oddFix =
        "check this line in a spreadsheet: a record with an item more or less, or a comma inside "
        "an item, shifts the columns";
#ifdef _WIN32
    const std::string removeLockFile =
        "type del /a \".~lock.ketres.txt#\" in a Command Prompt in the folder";
    const std::string removeOwnerFile =
        "type del /a \"~$vketres.txt\" in a Command Prompt in the folder";
    const std::string recodeRecord =
        "open it in Notepad, choose File, Save As, set Encoding (beside the Save button) to ANSI, "
        "keep the name vketres.txt and click Save, then Yes to replace the old file";
#else
    const std::string removeLockFile = "rm '.~lock.ketres.txt#' in the folder";
    const std::string removeOwnerFile = "rm '~$vketres.txt' in the folder";
    const std::string recodeRecord =
        "sed '1s/^\\xEF\\xBB\\xBF//' vketres.txt | iconv -f UTF-8 -t WINDOWS-1252 > "
        "vketres.new && mv vketres.new vketres.txt";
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
             "key words 1 to 60 are missing. To fix: " + addMissing},
        {"key of one line", [](const TempDir& d) { d.Write("corword.txt", "W01\r\n"); },
         K::KeyTooFewLines,
         "corword.txt: error: has only 1 line: " + reads +
             "key words 2 to 60 are missing. To fix: " + addMissing},
        {"key of 59 lines",
         [](const TempDir& d) { d.Write("corword.txt", KeyFileBytes(FirstKeyWords(59))); },
         K::KeyTooFewLines,
         "corword.txt: error: has only 59 lines: " + reads +
             "key word 60 (series 15, word 4) is missing. To fix: " + addMissing},
        {"key with a CR alone for its line ends",
         [](const TempDir& d) { d.Write("corword.txt", "W01\rW02\r"); }, K::KeyTooFewLines,
         "corword.txt: error: has only 1 line: " + reads +
             "key words 2 to 60 are missing. To fix: its lines end in a CR alone, which the "
             "program does not take for a line end: save it with Windows (CR LF) line ends"},
        {"key word with small letters and a blank", keyWith({{5, "ho nd"}}),
         K::KeyWordNotInCapitals,
         "corword.txt line 5: error: key word 5 (series 2, word 2) 'ho nd' holds small letters "
         "and blanks; answers are compared in capitals and without blanks, so it can never be "
         "matched. To fix: write it as 'HOND'"},
        {"key word of blanks only", keyWith({{8, "   "}}), K::KeyWordNotInCapitals,
         "corword.txt line 8: error: key word 8 (series 3, word 3) '   ' holds a blank; answers "
         "are compared in capitals and without blanks, so it can never be matched. To fix: write "
         "the word that was shown there"},
        {"key word of more than 20 bytes", keyWith({{31, "VERJAARDAGSFEESTJEMETTAART"}}),
         K::KeyWordLong,
         "corword.txt line 31: warning: key word 31 (series 8, word 4) 'VERJAARDAGSFEESTJEME'... "
         "is longer than 10 characters: the program compares only its first 10, 'VERJAARDAG', as "
         "many as an answer box takes. To fix: nothing to do if that is meant; otherwise check "
         "the line"},
        {"key word with an accented capital", keyWith({{3, "CAF\xC9"}}), K::KeyWordAccentedCase,
         "corword.txt line 3: warning: key word 3 (series 1, word 3) 'CAF\xC3\x89' holds \xC3\x89, "
         "which answers keep in the case it is typed in (only a to z are put in capitals), so of "
         "'caf\xC3\xA9', 'Caf\xC3\xA9' and 'CAF\xC3\x89' only 'CAF\xC3\x89' matches it. To fix: "
         "nothing to do if participants type it as a capital; for small letters to score "
         "instead, write it small: 'CAF\xC3\xA9'"},
        {"key word with an accented small letter", keyWith({{4, "CAF\xE9"}}),
         K::KeyWordAccentedCase,
         "corword.txt line 4: warning: key word 4 (series 2, word 1) 'CAF\xC3\xA9' holds \xC3\xA9, "
         "which answers keep in the case it is typed in (only a to z are put in capitals), so of "
         "'caf\xC3\xA9', 'Caf\xC3\xA9' and 'CAF\xC3\x89' only 'caf\xC3\xA9' and 'Caf\xC3\xA9' "
         "match it. To fix: nothing to do if participants type it small; for capitals to score "
         "instead, write it as a capital: 'CAF\xC3\x89'"},
        {"key word with accented letters in both cases", keyWith({{5, "\xC9T\xE9\xEB"}}),
         K::KeyWordAccentedCase,
         "corword.txt line 5: warning: key word 5 (series 2, word 2) '\xC3\x89T\xC3\xA9\xC3\xAB' "
         "holds \xC3\x89, \xC3\xA9 and \xC3\xAB, which answers keep in the case they are typed in "
         "(only a to z are put in capitals), so of '\xC3\xA9t\xC3\xA9\xC3\xAB', "
         "'\xC3\x89t\xC3\xA9\xC3\xAB' and '\xC3\x89T\xC3\x89\xC3\x8B' only "
         "'\xC3\x89t\xC3\xA9\xC3\xAB' matches it. To fix: write the accented letters all small "
         "('\xC3\xA9T\xC3\xA9\xC3\xAB') or all as capitals ('\xC3\x89T\xC3\x89\xC3\x8B'), the "
         "way participants will type them"},
        {"key word with bytes no character stands for", keyWith({{9, "\t\x81\x8Dx"}}),
         K::KeyWordUntypeable,
         "corword.txt line 9: error: key word 9 (series 3, word 4) '<09><81><8D>x' holds a tab "
         "(<09>), which no one can type into an answer box, so it can never be matched. To fix: "
         "write it as 'X'"},
        {"key word with a byte Windows-1252 leaves unassigned", keyWith({{9, "HO\x8DND"}}),
         K::KeyWordUntypeable,
         "corword.txt line 9: error: key word 9 (series 3, word 4) 'HO<8D>ND' holds a byte that "
         "Windows-1252 leaves unassigned (<8D>), which no one can type into an answer box, so it "
         "can never be matched. To fix: write it as 'HOND'"},
        {"key word of a Ctrl-Z alone", keyWith({{60, "\x1A"}}), K::KeyWordUntypeable,
         "corword.txt line 60: error: key word 60 (series 15, word 4) '<1A>' holds a Ctrl-Z "
         "(<1A>), which no one can type into an answer box, so it can never be matched. To fix: "
         "write the word that was shown there"},
        {"key word with a non-breaking space", keyWith({{2, "hond\xA0"}}),
         K::KeyWordNonBreakingSpace,
         "corword.txt line 2: error: key word 2 (series 1, word 2) 'hond\xC2\xA0' holds a "
         "non-breaking space (<A0>), which looks like a blank: a participant types a blank for "
         "it, and answers are compared without blanks, so it can never be matched. To fix: "
         "write it as 'HOND'"},
        {"key word from a spreadsheet, in quotes", keyWith({{4, "\"VERJAARDAGEN\";;"}}),
         K::KeyWordSpreadsheetMark,
         "corword.txt line 4: error: key word 4 (series 2, word 1) '\"VERJAARDA' holds a double "
         "quote, as a spreadsheet puts around a text when it saves as text: a participant types "
         "the word without it, so it can never be matched. To fix: write it as 'VERJAARDAGEN', "
         "one word per line and nothing else (in a spreadsheet: one column, saved as text "
         "without quotes)"},
        {"key word from a spreadsheet, with a semicolon", keyWith({{4, "kat;"}}),
         K::KeyWordSpreadsheetMark,
         "corword.txt line 4: error: key word 4 (series 2, word 1) 'kat;' holds a semicolon, as "
         "a spreadsheet puts between columns when it saves as text: a participant types the "
         "word without it, so it can never be matched. To fix: write it as 'KAT', one word per "
         "line and nothing else (in a spreadsheet: one column, saved as text without quotes)"},
        {"eleven empty key words", keyWith([] {
             std::map<int, std::string> empty;
             for (int line = 1; line <= 11; ++line) {
                 empty[line * 2] = "";
             }
             return empty;
         }()),
         K::KeyWordEmptyMore,
         "corword.txt: error: and 1 more line is empty. To fix: write the words that were "
         "shown there"},
        {"twelve empty key words", keyWith([] {
             std::map<int, std::string> empty;
             for (int line = 1; line <= 12; ++line) {
                 empty[line * 2] = "";
             }
             return empty;
         }()),
         K::KeyWordEmptyMore,
         "corword.txt: error: and 2 more lines are empty. To fix: write the words that were "
         "shown there"},
        {"record line with one comma",
         [](const TempDir& d) { d.Write("vketres.txt", "P023\r\n21,5\r\nV\r\n16/12/2024\r\n"); },
         K::RecordComma,
         "vketres.txt line 2: error: this line holds 1 comma, which makes an extra field in the "
         "results line. To fix: write it without commas (16/12/2024 rather than 16,12,2024)"},
        {"record line with two commas",
         [](const TempDir& d) { d.Write("vketres.txt", "P023\r\n21\r\nV\r\n16,12,2024\r\n"); },
         K::RecordComma,
         "vketres.txt line 4: error: this line holds 2 commas, which make extra fields in the "
         "results line. To fix: write it without commas (16/12/2024 rather than 16,12,2024)"},
        {"record's last line without a line break",
         [](const TempDir& d) { d.Write("vketres.txt", "P023\r\n21\r\nV\r\n16/12/2024"); },
         K::RecordLastLineUnended,
         "vketres.txt line 4: note: the last line '16/12/2024' does not end with a line break (as "
         "Notepad saves a file), so the save will start a new line before the scores."},
        {"record ending in two scores of the table's last line",
         [](const TempDir& d) {
             d.Write("vketres.txt", Record + "52\r\n4");
             d.Write("ketres.txt", TableLine + "P023,21,V,16/12/2024,52,47,38,14,12,12,\r\n");
         },
         K::RecordEndsWithPartScores,
         "vketres.txt line 5: error: the file ends with 2 lines of scores (52, 4), the start of "
         "the six that ketres.txt line 2 holds after this record: a save that stopped while it "
         "wrote them, so the next results line would take them for part of this participant's "
         "record. To fix: that save's six scores are complete in ketres.txt line 2: replace "
         "vketres.txt by the next participant's own record (or, for a new session of the same "
         "participant, delete those 2 lines at its end)"},
        {"record with a byte-order mark",
         [](const TempDir& d) { d.Write("vketres.txt", "\xEF\xBB\xBFP017\r\n23\r\n"); },
         K::RecordByteOrderMark,
         "vketres.txt line 1: error: the file begins with a byte-order mark (the bytes EF BB BF "
         "that some editors write first, as Notepad's \"UTF-8 with BOM\" does), which the save "
         "copies into ketres.txt as part of the first field: this line would read "
         "'\xC3\xAF\xC2\xBB\xC2\xBFP017' there. To fix: save it again as Windows-1252 (\"ANSI\") "
         "without a byte-order mark, for example: " +
             recodeRecord},
        {"record with a Ctrl-Z in a line",
         [](const TempDir& d) { d.Write("vketres.txt", "P017\r\n23\x1A\r\n"); },
         K::RecordCtrlZInLine,
         "vketres.txt line 2: warning: this line holds a Ctrl-Z (<1A>), the end-of-file mark of "
         "old editors, which the save copies into ketres.txt, where programs that stop reading at "
         "it miss every line after it. To fix: write the record again as plain text, one item "
         "per line, without it"},
        {"record ending in a Ctrl-Z",
         [](const TempDir& d) { d.Write("vketres.txt", "P017\r\n23\r\n\x1A"); },
         K::RecordCtrlZEndsText,
         "vketres.txt line 3: warning: this line begins with a Ctrl-Z (<1A>), the end-of-file "
         "mark of old editors: the save reads no further, and appends the scores after it, where "
         "programs that stop at the mark do not see them. To fix: delete the Ctrl-Z in a text "
         "editor"},
        {"record with a Ctrl-Z before its last line",
         [](const TempDir& d) { d.Write("vketres.txt", "P017\r\n\x1A\r\n23\r\n"); },
         K::RecordCtrlZEndsText,
         "vketres.txt line 2: warning: this line begins with a Ctrl-Z (<1A>), the end-of-file "
         "mark of old editors: the save reads no further, so what follows it is left out of the "
         "results line, and appends the scores after it, where programs that stop at the mark do "
         "not see them. To fix: delete the Ctrl-Z (and what follows it, if it is no part of this "
         "participant's record) in a text editor"},
        {"record with CR line ends",
         [](const TempDir& d) { d.Write("vketres.txt", "P023\r21\rV\r16/12/2024\r"); },
         K::RecordLoneCr,
         "vketres.txt line 1: error: this line holds a CR that ends no line (the line end of an "
         "old Mac, or a stray one): the save drops it, so the text on both sides of it runs "
         "together into one field, 'P02321V16/12/2024'. To fix: save it with Windows (CR LF) "
         "line ends, one item per line"},
        {"table that ends with this record's line",
         [](const TempDir& d) {
             d.Write("ketres.txt", TableLine + "P023,21,V,16/12/2024,5,5,5,5,0,0,\r\n");
         },
         K::TableEndsWithThisRecord,
         "ketres.txt line 2: warning: the last line is this participant's record "
         "'P023,21,V,16/12/2024,' with six scores: this participant looks saved already, by a "
         "program that stopped after writing this line. To fix: nothing to do if this is a new "
         "session of a participant with the same record. Otherwise their scores are the last "
         "six fields of that line, and a new start writes a second line for the same session: "
         "delete one of the two afterwards"},
        {"record of empty lines", [](const TempDir& d) { d.Write("vketres.txt", "\r\n"); },
         K::RecordEmpty,
         "vketres.txt: error: holds only empty lines: the results line would hold only the six "
         "scores, with nothing to tell whose they are. To fix: write this participant's record "
         "in it (participant code, age, ...), one item per line"},
        {"record with an item more",
         [](const TempDir& d) { d.Write("vketres.txt", Record + "x\r\n"); }, K::RecordFieldCount,
         "vketres.txt: warning: the next results line would have 11 fields, while most lines in "
         "ketres.txt have 10. To fix: check that vketres.txt holds the same items, one per line, "
         "as the earlier participants' records"},
        {"table line of one field",
         [](const TempDir& d) { d.Write("ketres.txt", TableLine + TableLine + "X\r\n"); },
         K::TableFieldCount,
         "ketres.txt line 3: warning: this line has 1 field, while 2 other lines have 10. To "
         "fix: " +
             oddFix},
        {"table of two lines unlike each other",
         [](const TempDir& d) { d.Write("ketres.txt", TableLine + "\r\n"); }, K::TableFieldCount,
         "ketres.txt line 1: warning: this line has 10 fields, while 1 other line has 0. To "
         "fix: " +
             oddFix},
        {"empty table line",
         [](const TempDir& d) { d.Write("ketres.txt", TableLine + "\r\n" + TableLine); },
         K::TableFieldCount,
         "ketres.txt line 2: warning: this line is empty, while 2 other lines have 10. To fix: " +
             oddFix},
        {"table open in LibreOffice",
         [](const TempDir& d) {
             d.Write(".~lock.ketres.txt#",
                     ",lab,pc7,16.12.2024 10:02,file:///home/lab/.config/libreoffice/4;");
         },
         K::HeldBySpreadsheet,
         "ketres.txt: error: is open in a spreadsheet: LibreOffice's lock file .~lock.ketres.txt# "
         "is beside it (made by lab on pc7, 16.12.2024 10:02), so the save would fail with "
         "\"I/O error 32.\" To fix: " +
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
         "with \"I/O error 32.\" To fix: " +
             closeSpreadsheet},
        {"record open in Excel", [](const TempDir& d) { d.Write("~$vketres.txt", "lab"); },
         K::HeldBySpreadsheet,
         "vketres.txt: error: is open in a spreadsheet: Excel's owner file ~$vketres.txt is "
         "beside it, so the save would fail with \"I/O error 32.\" To fix: close the file in "
         "the spreadsheet without saving it there (its save would write its own copy over the "
         "file, without the lines added since it opened it). If no spreadsheet has it open, the "
         "owner file was left behind by one that crashed or by a computer switched off with the "
         "file open: delete it, " +
             removeOwnerFile},
        {"a lock file that says nothing",
         [](const TempDir& d) { d.Write(".~lock.ketres.txt#", ""); }, K::HeldBySpreadsheet,
         "ketres.txt: error: is open in a spreadsheet: LibreOffice's lock file .~lock.ketres.txt# "
         "is beside it, so the save would fail with \"I/O error 32.\" To fix: " +
             closeSpreadsheet},
#ifndef _WIN32
        // Windows opens a name in any capitals.
        {"key under a name in other capitals",
         [](const TempDir& d) {
             std::filesystem::rename(d.File("corword.txt"), d.File("Corword.txt"));
         },
         K::FileMissing,
         "corword.txt: error: is missing, so the save would stop with \"File not found.\" The "
         "folder holds 'Corword.txt' (a name that differs only in small and capital letters or "
         "in blanks) instead. To fix: if 'Corword.txt' is this file, rename it to corword.txt; "
         "otherwise put this participant's answer key in the folder, named corword.txt in small "
         "letters"},
#endif
        {"key named with .txt twice, and a copy saved by a spreadsheet",
         [](const TempDir& d) {
             std::filesystem::rename(d.File("corword.txt"), d.File("corword.txt.txt"));
             d.Write("corword.csv", "");
         },
         K::FileMissing,
         "corword.txt: error: is missing, so the save would stop with \"File not found.\" The "
         "folder holds 'corword.csv' and 'corword.txt.txt' (its name ends in .txt twice, and File "
         "Explorer shows it without the last .txt unless File name extensions is ticked under "
         "View) instead. To fix: rename the one of them that is this file to corword.txt; "
         "otherwise put this participant's answer key in the folder, named corword.txt in small "
         "letters"},
        {"key of series in rows",
         [](const TempDir& d) { d.Write("corword.txt", "\"A\";\"B\";\"C\"\r\n\"D\";\"E\"\r\n"); },
         K::KeySeriesInRows,
         "corword.txt: error: 2 lines hold several words separated by semicolons and in double "
         "quotes, as a spreadsheet saves a table with one series per row: the program reads one "
         "key word per line, so it would take each of these lines for one word and find only 2 "
         "lines where it needs 60. To fix: write the 60 words one per line, in the order they "
         "were shown (in a spreadsheet: all in one column, saved as text without quotes around "
         "every word)"},
        {"most key words in quotes",
         [](const TempDir& d) {
             auto words = KeyWords();
             for (std::size_t i = 0; i < 40; ++i) {
                 words[i] = "\"" + words[i] + "\"";
             }
             d.Write("corword.txt", KeyFileBytes(words));
         },
         K::KeyWordsQuoted,
         "corword.txt: error: 40 key words are between double quotes, as a spreadsheet writes "
         "text cells when it saves a table as text: a participant types a word without them, so "
         "these words can never be matched. To fix: save the key again without quotes around "
         "every word (in LibreOffice's text export, untick \"Quote all text cells\"), or remove "
         "every double quote in a text editor"},
        {"every key line with a semicolon", KeyWithEachWord([](std::string& word) { word += ";"; }),
         K::KeyWordsSemicolons,
         "corword.txt: error: every line of the key holds a semicolon, as a spreadsheet puts "
         "between columns when it saves a table as text: the program takes the semicolon and "
         "what follows it for part of the key word, so these words can never be matched. To "
         "fix: keep only the column of key words in the spreadsheet and save it as text again, "
         "or remove the semicolons and what follows them in a text editor"},
        {"table re-saved with semicolons and quotes",
         [](const TempDir& d) {
             d.Write("ketres.txt", TableLine +
                                       "\"P022\";20;\"V\";\"13/12/2024\";55;50;41;14;15;12\r\n"
                                       "\"P023\";21;\"V\";\"13/12/2024\";55;50;41;14;15;12\r\n");
         },
         K::TableSemicolons,
         "ketres.txt line 2: warning: this line and 1 more separate their fields by semicolons, "
         "not commas, with double quotes around texts: a spreadsheet saved the table again (one "
         "set to Dutch puts semicolons between columns), and the lines the program adds will not "
         "match them. To fix: save it again from the spreadsheet as text with the comma as field "
         "delimiter and without quotes around text cells (in LibreOffice: Save As, Text CSV, Edit "
         "filter settings), then check that every line still ends with its six scores"},
        {"table re-saved with commas, quotes and LF line ends",
         [](const TempDir& d) {
             d.Write("ketres.txt", "\"P021\",23,48,41,30,12,10,8\n\"P022\",20,55,50,41,14,15,12\n");
         },
         K::TableResaved,
         "ketres.txt line 1: warning: this line and 1 more were written by a spreadsheet, not by "
         "the program, which ends every field with a comma and every line with CR LF and puts no "
         "quotes: they have no comma after the last field, double quotes around texts and an LF "
         "alone for a line end, so the lines the program adds will not match them. To fix: "
         "nothing to do if whatever reads the table takes both kinds of line (a spreadsheet or a "
         "CSV reader sees one more field, an empty one, at the end of each line the program "
         "writes); from now on, open a copy of ketres.txt in a spreadsheet rather than the file "
         "itself"},
        {"a table of one line, re-saved with CR LF",
         [](const TempDir& d) { d.Write("ketres.txt", "P021,23,48,41,30,12,10,8\r\n"); },
         K::TableResaved,
         "ketres.txt line 1: warning: this line was written by a spreadsheet, not by the program, "
         "which ends every field with a comma and every line with CR LF and puts no quotes: it "
         "has no comma after the last field, so the lines the program adds will not match it. To "
         "fix: nothing to do if whatever reads the table takes both kinds of line (a "
         "spreadsheet or a CSV reader sees one more field, an empty one, at the end of each line "
         "the program writes); from now on, open a copy of ketres.txt in a spreadsheet rather "
         "than the file itself"},
        {"antwoord.txt's last line without a line break",
         [](const TempDir& d) { d.Write("antwoord.txt", "a,b"); }, K::AnswerLastLineUnended,
         "antwoord.txt line 1: note: the last line does not end with a line break, so the save "
         "will start a new line before the next sheet's."},
        {"table's last line without a line break",
         [](const TempDir& d) {
             d.Write("ketres.txt", TableLine + NextTableLine.substr(0, NextTableLine.size() - 2));
         },
         K::TableLastLineUnended,
         "ketres.txt line 2: note: the last line does not end with a line break, so the save will "
         "start a new line before its own."},
        {"table's last line cut before its comma",
         [](const TempDir& d) {
             d.Write("ketres.txt", TableLine + "P022,20,V,13/12/2024,1,2,3,4,5,6");
         },
         K::TableLastLineCut,
         "ketres.txt line 2: error: the last line ends without a line break and without the comma "
         "that follows every score: it was cut off, by a save or a copy that stopped part way, so "
         "some of its fields are missing. To fix: find out whose line it is (it begins with that "
         "participant's record): complete it from another copy of the table, or delete it in a "
         "text editor and note whose session it was; the save itself will start a new line after "
         "it"},
        {"table's last line cut after a comma",
         [](const TempDir& d) { d.Write("ketres.txt", TableLine + TableLine + "P022,20,V,1,"); },
         K::TableLastLineCut,
         "ketres.txt line 3: error: the last line ends without a line break and with 4 fields "
         "where the lines before it have 10: it was cut off, by a save or a copy that stopped "
         "part way, so some of its fields are missing. To fix: find out whose line it is (it "
         "begins with that participant's record): complete it from another copy of the table, "
         "or delete it in a text editor and note whose session it was; the save itself will "
         "start a new line after it"},
        {"table ending in a Ctrl-Z",
         [](const TempDir& d) { d.Write("ketres.txt", TableLine + "\x1A"); }, K::EndsWithCtrlZ,
         "ketres.txt line 2: warning: the file ends with a Ctrl-Z (<1A>), the end-of-file mark of "
         "old editors: the save starts a new line after it, so the mark stays in the file, and "
         "programs that stop reading at it miss every line added after it. To fix: delete it: "
         "in a text editor, put the cursor at the very end of the file, press Backspace once and "
         "save"},
#ifndef _WIN32
        {"antwoord.txt with a name in capitals",
         [](const TempDir& d) { d.Write("Antwoord.txt", ""); }, K::AnswerFileNearName,
         "antwoord.txt: warning: is not there, so typed words will not be kept, only the scores; "
         "the folder holds 'Antwoord.txt' (a name that differs only in small and capital letters "
         "or in blanks). To fix: if 'Antwoord.txt' was made to keep them, rename it to "
         "antwoord.txt; otherwise nothing to do"},
#endif
        {"table missing", [](const TempDir& d) { std::filesystem::remove(d.File("ketres.txt")); },
         K::FileMissing,
         "ketres.txt: error: is missing, so the save would stop with \"File not found.\" To fix: "
         "put the lab's results table in the folder (an empty file will do), named ketres.txt in "
         "small letters"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        WriteCleanFolder(dir);
        row.spoil(dir);
        // As a lab runs it, in the folder itself: a command in a fix then
        // stands as it is (a fix for a named folder says where, as the fix
        // command tests show).
        const WorkingFolderGuard here(dir.path());
        const FolderReport report = CheckFolder(".");
        std::vector<Finding> all = report.findings;
        all.insert(all.end(), report.notes.begin(), report.notes.end());
        const auto found = std::find_if(all.begin(), all.end(),
                                        [&](const Finding& f) { return f.kind == row.kind; });
        ASSERT_NE(found, all.end()) << Describe(report);
        EXPECT_EQ(FindingText(*found), row.text);
    }
}

// What the folder is set up to do: a note, never a finding, so that it
// neither stops a folder nor counts as a warning.
TEST(FindingTextTest, NotesSayWhetherTypedWordsAreKept) {
    struct Row {
        const char* name;
        std::function<void(const TempDir&)> setUp;
        std::vector<std::string> notes;
    };
    const Row rows[] = {
        {"no antwoord.txt",
         [](const TempDir&) {},
         {"antwoord.txt: note: is not there, so typed words will not be kept, only the scores. To "
          "keep them as well, put an empty file named antwoord.txt in the folder."}},
        {"an empty antwoord.txt",
         [](const TempDir& d) { d.Write("antwoord.txt", ""); },
         {"antwoord.txt: note: is there, so typed words will be kept: each save adds a line with "
          "the participant's record, the key, the 90 typed words and the scores."}},
        // The save ends the last line first.
        {"antwoord.txt without a final line break",
         [](const TempDir& d) { d.Write("antwoord.txt", "a"); },
         {"antwoord.txt: note: is there, so typed words will be kept: each save adds a line with "
          "the participant's record, the key, the 90 typed words and the scores.",
          "antwoord.txt line 1: note: the last line does not end with a line break, so the save "
          "will start a new line before the next sheet's."}},
        // The save would fail: nothing will be kept.
        {"antwoord.txt ending inside a quoted field",
         [](const TempDir& d) { d.Write("antwoord.txt", "a,\"b"); },
         {}},
        {"a folder named antwoord.txt",
         [](const TempDir& d) { std::filesystem::create_directory(d.File("antwoord.txt")); },
         {}},
        // A warning instead.
        {"antwoord.txt.txt", [](const TempDir& d) { d.Write("antwoord.txt.txt", ""); }, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        WriteCleanFolder(dir);
        row.setUp(dir);
        const FolderReport report = CheckFolder(dir.path());
        std::vector<std::string> notes;
        for (const Finding& note : report.notes) {
            notes.push_back(FindingText(note));
        }
        EXPECT_EQ(notes, row.notes);
        EXPECT_TRUE(std::none_of(report.findings.begin(), report.findings.end(),
                                 [](const Finding& f) { return f.severity == Severity::Note; }));
    }
    // A note counts for nothing in the verdict.
    TempDir dir;
    WriteCleanFolder(dir);
    dir.Write("antwoord.txt", "");
    EXPECT_EQ(VerdictText(CheckFolder(dir.path())),
              "Ready: corword.txt, vketres.txt and ketres.txt are in order for the next "
              "participant.");
}

// A finding that counts the lines not listed stands for as many mistakes.
TEST(FindingTextTest, VerdictCountsEveryMistake) {
    auto smallLetters = [](int lines) {
        std::map<int, std::string> replaced;
        for (int line = 1; line <= lines; ++line) {
            replaced[line] = "w" + std::to_string(line);
        }
        return KeyFileBytes(KeyWords(replaced));
    };
    auto longWords = [](int lines) {
        std::map<int, std::string> replaced;
        for (int line = 1; line <= lines; ++line) {
            replaced[line] = StandardKeyWord(line) + "ABCDEFGHIJ";
        }
        return KeyFileBytes(KeyWords(replaced));
    };
    struct Row {
        const char* name;
        std::string key;
        std::string verdict;
    };
    const Row rows[] = {
        {"ten listed, none counted", smallLetters(10),
         "NOT READY: fix 10 errors before the next participant starts."},
        {"ten listed and one counted", smallLetters(11),
         "NOT READY: fix 11 errors before the next participant starts."},
        {"ten listed and fifty counted", smallLetters(60),
         "NOT READY: fix 60 errors before the next participant starts. 50 of the errors are "
         "counted above rather than listed one by one."},
        {"warnings counted", longWords(14),
         "Ready, with 14 warnings to look at: nothing stops the next participant. 4 of the "
         "warnings are counted above rather than listed one by one."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        WriteCleanFolder(dir);
        dir.Write("corword.txt", row.key);
        EXPECT_EQ(VerdictText(CheckFolder(dir.path())), row.verdict);
    }
}

}  // namespace
}  // namespace woordreeks::testing
