// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a results table the way the program does, for the tests of what
// reads it: FOLDER gets an answer key and an empty ketres.txt, and then one
// sheet is saved per row below, each after its own participant record file.
// EXPECTED gets, in UTF-8, one line per saved sheet as a reader of the table
// must see it: "[record] " and the six scores, where the record is the text
// before the scores, the participant's lines joined by commas.
//
//   write_results_table FOLDER EXPECTED
//   write_results_table --undefined-byte FOLDER
//
// The second form writes three sheets, the second one with a record byte
// that Windows-1252 leaves undefined, which no reader can turn into text.
#include "results/SaveSheet.h"
#include "support/SheetData.h"
#include "support/TypedSheet.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace {

using namespace woordreeks;

void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Every presented word in its own box, typed in small letters, but for the
// words of the first skipped lines of the key, whose boxes stay empty.
Utf16BoxTexts Sheet(int skipped) {
    std::map<int, std::string> blanked;
    for (int fileLine = 1; fileLine <= skipped; ++fileLine) {
        blanked[fileLine] = "";
    }
    return testing::Typed(testing::LowerCase(testing::PerfectSheet(testing::KeyWords(blanked))));
}

// The scores of the sheets above, in the order the table holds them.
constexpr std::string_view kAllRight = "60 60 60 20 20 20";
constexpr std::string_view kFirstWordSkipped = "59 59 57 17 20 20";
constexpr std::string_view kAllSkipped = "0 0 0 0 0 0";

struct Participant {
    std::string_view record;  // vketres.txt before the save, Windows-1252
    int skipped;
    std::string_view expectedRecord;  // UTF-8
    std::string_view expectedScores;
};

// What a reader can get wrong: quotes that a CSV reader takes for quoting
// (inside a field, around a field that holds a comma, and one that opens a
// field and never closes), "#" that starts a comment, text that looks like
// a number, a date, a formula or a missing value, blanks at either end,
// empty lines, bytes that differ between Windows-1252 and Latin-1,
// backslashes, and records of every length: no line at all, and the longest
// one after the first five rows, past where some readers stop counting
// columns.
constexpr Participant kParticipants[] = {
    {"P001\r\n21\r\nV\r\n", 0, "P001,21,V", kAllRight},
    {"P002,extra\r\n\r\n19\r\n", 60, "P002,extra,,19", kAllSkipped},
    {"P003 \"\xC9mile\"\r\n\"Smit, J.\"\r\n", 1, "P003 \"Émile\",\"Smit, J.\"", kFirstWordSkipped},
    {"", 0, "", kAllRight},
    {"\"P005\r\nO'Neill\r\n", 1, "\"P005,O'Neill", kFirstWordSkipped},
    {"#6\r\n007\r\nNA\r\n  P006  \r\n\r\n", 0, "#6,007,NA,  P006  ,", kAllRight},
    {"P007\r\n16/12/2024\r\n=1+1\r\n1e3\r\nTRUE\r\n-5\r\n\x80 \xEB \xDF \x93x\x94\r\n"
     "C:\\lab\\p07\r\n5\" 9'\r\nnan\r\nN/A\r\n'0012\r\n",
     60, "P007,16/12/2024,=1+1,1e3,TRUE,-5,€ ë ß “x”,C:\\lab\\p07,5\" 9',nan,N/A,'0012",
     kAllSkipped},
};

// 0x81 is no character in Windows-1252; "\xC3\x81" is what a record file
// saved in UTF-8 holds for an "Á". A reader that stops at the byte keeps a
// line truncated there, with six fields before the truncation that could pass for
// scores. No reading is expected of this table.
constexpr Participant kUndefinedByte[] = {
    {"P101\r\n", 0, {}, {}},
    {"P102\r\n21\r\n1\r\n2\r\n3\r\n4\r\n\xC3\x81ngela\r\n", 1, {}, {}},
    {"P103\r\n", 60, {}, {}},
};

}  // namespace

int main(int argc, char** argv) {
    const bool undefinedByte = argc == 3 && std::string_view(argv[1]) == "--undefined-byte";
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FOLDER EXPECTED\n       %s --undefined-byte FOLDER\n",
                     argv[0], argv[0]);
        return 2;
    }
    const SheetFiles files = SheetFiles::In(argv[undefinedByte ? 2 : 1]);
    WriteFile(files.answerKey, testing::KeyFileBytes());
    WriteFile(files.resultsTable, "");
    std::string expected;
    try {
        for (const Participant& participant :
             undefinedByte ? std::span<const Participant>(kUndefinedByte) : kParticipants) {
            WriteFile(files.participantRecord, participant.record);
            SaveRun run;  // each participant's save is a run of the program of its own
            SaveSheet(Sheet(participant.skipped), run, files);
            expected.append("[")
                .append(participant.expectedRecord)
                .append("] ")
                .append(participant.expectedScores)
                .append("\n");
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
    if (!undefinedByte) {
        WriteFile(argv[2], expected);
    }
    return 0;
}
