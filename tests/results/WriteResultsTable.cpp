// Writes a results table the way the program does, for the tests of what
// reads it: FOLDER gets an answer key and an empty ketres.txt, and then three
// sheets are saved, each after its own participant record file.
#include "core/TestLayout.h"
#include "results/SaveSheet.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

namespace {

using namespace woordreeks;

void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Key word n of the sixty is W<n>.
std::string KeyFile() {
    std::string bytes;
    for (int n = 1; n <= 60; ++n) {
        bytes += "W" + std::to_string(n) + "\r\n";
    }
    return bytes;
}

// Every presented word in its own box, but for the first skipped ones.
TypedTexts Sheet(int skipped) {
    TypedTexts texts;
    int n = 0;
    for (int line = 1; line <= LineCount; ++line) {
        for (int k = 1; k <= SetSizeTable[line]; ++k) {
            const std::string word = "w" + std::to_string(++n);
            if (n > skipped) {
                texts[static_cast<std::size_t>((line - 1) * BoxCount + (k - 1))] =
                    std::u16string(word.begin(), word.end());
            }
        }
    }
    return texts;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const SheetFiles files = SheetFiles::In(argv[1]);
    WriteFile(files.answerKey, KeyFile());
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
