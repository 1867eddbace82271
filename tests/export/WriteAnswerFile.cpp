// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the antwoord.txt of the researcher guide's examples and recipes into
// FOLDER, by the save's own line writer: four sheets saved against a key whose
// second word holds a typo (FEITS for FIETS), as antwoord.txt; and the same
// sheets as the program would have saved them against the corrected key, as
// antwoord-corrected.txt, for the test of the re-scoring recipe;
// damaged.txt, whose second and third lines are damaged; accents.txt, two
// sheets saved against a key with accented capitals (CAF\xC9, RU\xCFNE),
// typed with the accents in small letters and without them; and
// formulas.txt, two sheets whose record lines and typed texts a spreadsheet
// left to itself would turn into formulas, numbers and dates, for the test
// of the import that keeps every cell as text.
#include "core/AnswerFile.h"
#include "core/Answers.h"
#include "core/Scoring.h"
#include "core/TestLayout.h"
#include "support/SheetData.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace woordreeks;

struct Participant {
    std::vector<std::string> record;  // Windows-1252
    // The sheet typed, given the words the participant was shown.
    Windows1252BoxTexts (*typed)(const std::vector<std::string>& words);
};

std::string Lower(std::string word) {
    for (char& byte : word) {
        if (byte >= 'A' && byte <= 'Z') {
            byte = static_cast<char>(byte - 'A' + 'a');
        }
    }
    return word;
}

std::string Shown(const std::vector<std::string>& words, int line, int position) {
    return Lower(words[static_cast<std::size_t>(KeyWordIndex(line, position) - 1)]);
}

// Every word in its own box.
Windows1252BoxTexts Everything(const std::vector<std::string>& words) {
    Windows1252BoxTexts texts{};
    for (int line = 1; line <= LineCount; ++line) {
        for (int position = 1; position <= SetSizeTable[line]; ++position) {
            texts[BoxIndex(line, position)] = Shown(words, line, position);
        }
    }
    return texts;
}

// The first two words of every series.
Windows1252BoxTexts FirstTwo(const std::vector<std::string>& words) {
    Windows1252BoxTexts texts{};
    for (int line = 1; line <= LineCount; ++line) {
        for (int position = 1; position <= 2; ++position) {
            texts[BoxIndex(line, position)] = Shown(words, line, position);
        }
    }
    return texts;
}

// Every word, the last of each series in box 6; a word typed twice on line
// 1, and a text of commas, quotes and a line break on line 15.
Windows1252BoxTexts LastInBoxSix(const std::vector<std::string>& words) {
    Windows1252BoxTexts texts{};
    for (int line = 1; line <= LineCount; ++line) {
        const int last = SetSizeTable[line];
        for (int position = 1; position < last; ++position) {
            texts[BoxIndex(line, position)] = Shown(words, line, position);
        }
        texts[BoxIndex(line, BoxCount)] = Shown(words, line, last);
    }
    texts[BoxIndex(1, 5)] = "Boom";
    texts[BoxIndex(15, 5)] = "a,\"b\"\r\nc";
    return texts;
}

Windows1252BoxTexts Nothing(const std::vector<std::string>&) {
    return Windows1252BoxTexts{};
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const std::vector<std::string> shown =
        testing::KeyWords({{1, "BOOM"}, {2, "FIETS"}, {3, "HUIS"}});
    std::vector<std::string> typo = shown;
    typo[1] = "FEITS";
    const Participant participants[] = {
        {{"P001", "21", "V"}, Everything},
        {{"P002, extra", "19"}, FirstTwo},
        {{"P003 \"\xC9mile\"", "", "20"}, LastInBoxSix},
        {{"P004"}, Nothing},
    };
    std::string saved;
    std::string corrected;
    std::vector<std::string> savedLines;
    for (const Participant& participant : participants) {
        const Windows1252BoxTexts typed = participant.typed(shown);
        const WordGrid answers = FillAnswerGrid(typed);
        const WordGrid typoKey = testing::KeyGridOfWords(typo);
        const WordGrid shownKey = testing::KeyGridOfWords(shown);
        savedLines.push_back(
            AnswerFileLine(participant.record, typoKey, typed, ComputeScores(answers, typoKey)));
        saved += savedLines.back();
        corrected +=
            AnswerFileLine(participant.record, shownKey, typed, ComputeScores(answers, shownKey));
    }
    WriteFile(folder + "/antwoord.txt", saved);
    WriteFile(folder + "/antwoord-corrected.txt", corrected);
    // A score written over in words, and a truncated line.
    std::string badScore = savedLines[1];
    badScore.replace(badScore.rfind(",2\r\n"), 4, ",two\r\n");
    WriteFile(folder + "/damaged.txt", savedLines[0] + badScore + "P005,21,V\r\n");

    const std::vector<std::string> accentedKey =
        testing::KeyWords({{1, "CAF\xC9"}, {2, "RU\xCFNE"}, {3, "HUIS"}});
    const WordGrid accentedGrid = testing::KeyGridOfWords(accentedKey);
    std::string accents;
    for (const auto& [record, cafe, ruine] :
         {std::tuple{"P005", "caf\xE9", "ru\xEFne"}, std::tuple{"P006", "cafe", "ruine"}}) {
        Windows1252BoxTexts typed = Everything(accentedKey);
        typed[BoxIndex(1, 1)] = cafe;
        typed[BoxIndex(1, 2)] = ruine;
        accents += AnswerFileLine(std::vector<std::string>{record}, accentedGrid, typed,
                                  ComputeScores(FillAnswerGrid(typed), accentedGrid));
    }
    WriteFile(folder + "/accents.txt", accents);

    Windows1252BoxTexts formulaTyped = Everything(shown);
    const char* const formulaTexts[] = {
        "=HYPERLINK(\"http://example.org\";\"x\")",
        "+1",
        "-5",
        "@home",
        "=1+1",
        "007",
        "16/12/2024",
        "NA",
        " caf\xE9",
        "a,\"b\"\r\nc",
        "1e5",
        "TRUE",
    };
    for (std::size_t n = 0; n < std::size(formulaTexts); ++n) {
        formulaTyped[n] = formulaTexts[n];
    }
    const WordGrid shownKey = testing::KeyGridOfWords(shown);
    const std::vector<std::string> formulaRecords[] = {
        {"=SUM(1;2)", "+31 6 12345678", "-007", "@x"},
        {"P002", "007", "", "1/2"},
    };
    std::string formulas;
    for (const std::vector<std::string>& record : formulaRecords) {
        formulas += AnswerFileLine(record, shownKey, formulaTyped,
                                   ComputeScores(FillAnswerGrid(formulaTyped), shownKey));
    }
    WriteFile(folder + "/formulas.txt", formulas);
    return 0;
}
