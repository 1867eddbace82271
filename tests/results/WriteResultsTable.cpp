// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a results table the way the program does, for the tests of what
// reads it: FOLDER gets an answer key and an empty ketres.txt, and then three
// sheets are saved, each after its own participant record file.
#include "results/SaveSheet.h"
#include "support/SheetData.h"
#include "support/TypedSheet.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <string_view>

namespace {

using namespace woordreeks;

void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Every presented word in its own box, typed in small letters, but for the
// words of the first skipped lines of the key, whose boxes stay empty.
TypedTexts Sheet(int skipped) {
    std::map<int, std::string> blanked;
    for (int fileLine = 1; fileLine <= skipped; ++fileLine) {
        blanked[fileLine] = "";
    }
    return testing::Typed(testing::LowerCase(testing::PerfectSheet(testing::KeyWords(blanked))));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const SheetFiles files = SheetFiles::In(argv[1]);
    WriteFile(files.answerKey, testing::KeyFileBytes());
    WriteFile(files.resultsTable, "");
    struct Participant {
        std::string_view record;
        int skipped;
    };
    // Records of different lengths, a comma and a quote in a line, an empty
    // line, and an accented letter in Windows-1252.
    const Participant participants[] = {
        {"P001\r\n21\r\nV\r\n", 0},
        {"P002,extra\r\n\r\n19\r\n", 60},
        {"P003 \"\xC9mile\"\r\n", 1},
    };
    try {
        for (const Participant& participant : participants) {
            WriteFile(files.participantRecord, participant.record);
            SaveSheet(
                Sheet(participant.skipped), [] {}, files);
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
    return 0;
}
