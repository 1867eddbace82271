// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the lab folders of the report's tests into FOLDER, each a
// ketres.txt and (but for no-words and empty) an antwoord.txt as the save
// writes them, the typed words by the save's own line writer:
//
//   healthy/    three sheets, in both files: a perfect sheet, the first two
//               words of every series (FIETS typed as feits) and an empty one
//   no-words/   the same ketres.txt, no antwoord.txt
//   unhealthy/  a doubled results line, a record with a comma, a formula
//               cell, a line without scores; typed words whose saved scores
//               differ, and a damaged line
//   empty/      an empty ketres.txt
//   late-words/ 5,000 results lines of sheets saved before antwoord.txt was
//               put in the folder, then 4,200 sheets in both files: more
//               than the report's walk holds at once
//   many-slips/ 1,093 sheets, each with 60 key words of its own and every
//               word typed with one letter wrong: 65,580 different forgiven
//               pairs, more than the report counts
//
// report_page_test.py holds the numbers that each folder must give.
#include "core/AnswerFile.h"
#include "core/Answers.h"
#include "core/Scoring.h"
#include "core/TestLayout.h"
#include "support/SheetData.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace woordreeks;

const std::vector<std::string> Words = testing::KeyWords({{1, "BOOM"}, {2, "FIETS"}, {3, "HUIS"}});

std::string Word(int line, int position) {
    return Words[static_cast<std::size_t>(KeyWordIndex(line, position) - 1)];
}

Windows1252BoxTexts FirstTwo() {
    Windows1252BoxTexts texts{};
    for (int line = 1; line <= LineCount; ++line) {
        for (int position = 1; position <= 2; ++position) {
            texts[BoxIndex(line, position)] = Word(line, position);
        }
    }
    texts[BoxIndex(1, 2)] = "feits";
    return texts;
}

struct Sheet {
    std::vector<std::string> record;
    Windows1252BoxTexts typed;
};

ScoreSet ScoresOf(const Windows1252BoxTexts& typed) {
    return ComputeScores(FillAnswerGrid(typed), testing::KeyGridOfWords(Words));
}

std::string WordsLine(const Sheet& sheet, const ScoreSet& scores) {
    return AnswerFileLine(sheet.record, testing::KeyGridOfWords(Words), sheet.typed, scores);
}

// The results line: every record line and every score followed by a comma.
std::string ResultsLine(const std::vector<std::string>& record, const ScoreSet& scores) {
    std::string line;
    for (const std::string& field : record) {
        line += field + ",";
    }
    for (std::int32_t score : scores.InOrder()) {
        line += std::to_string(score) + ",";
    }
    return line + "\r\n";
}

void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const Sheet perfect{{"P001", "21"}, testing::PerfectSheet(Words)};
    const Sheet firstTwo{{"P002", "19"}, FirstTwo()};
    const Sheet nothing{{"P003", "20"}, {}};

    std::string results;
    std::string words;
    for (const Sheet& sheet : {perfect, firstTwo, nothing}) {
        results += ResultsLine(sheet.record, ScoresOf(sheet.typed));
        words += WordsLine(sheet, ScoresOf(sheet.typed));
    }
    Write(folder / "healthy" / "ketres.txt", results);
    Write(folder / "healthy" / "antwoord.txt", words);
    Write(folder / "no-words" / "ketres.txt", results);
    Write(folder / "empty" / "ketres.txt", "");

    const Sheet comma{{"P002,extra", "19"}, FirstTwo()};
    const ScoreSet all{60, 60, 60, 20, 20, 20};
    Write(folder / "unhealthy" / "ketres.txt",
          ResultsLine(perfect.record, all) + ResultsLine(perfect.record, all) +
              ResultsLine(comma.record, ScoresOf(comma.typed)) +
              ResultsLine({"=HYPERLINK(1)", "20"}, {}) + "P009,21,x,y,z,w,v,u,\r\n");
    Write(folder / "unhealthy" / "antwoord.txt",
          WordsLine(perfect, all) + WordsLine(comma, ScoresOf(comma.typed)) +
              WordsLine({{"P005", "22"}, {}}, all) + "P006,21\r\n");

    std::string late;
    for (int n = 1; n <= 5000; ++n) {
        late += ResultsLine({"E" + std::to_string(n), "20"}, ScoresOf(firstTwo.typed));
    }
    std::string lateWords;
    for (int n = 1; n <= 4200; ++n) {
        const Sheet sheet{{"L" + std::to_string(n), "21"},
                          n % 2 == 0 ? perfect.typed : nothing.typed};
        late += ResultsLine(sheet.record, ScoresOf(sheet.typed));
        lateWords += WordsLine(sheet, ScoresOf(sheet.typed));
    }
    Write(folder / "late-words" / "ketres.txt", late);
    Write(folder / "late-words" / "antwoord.txt", lateWords);

    std::string slipResults;
    std::string slipWords;
    for (int n = 0; n < 1093; ++n) {
        std::vector<std::string> keys;
        for (int word = 0; word < KeyWordCount; ++word) {
            keys.push_back("K" + std::to_string(1000000 + n * KeyWordCount + word));
        }
        const WordGrid keyGrid = testing::KeyGridOfWords(keys);
        Windows1252BoxTexts typed{};
        for (int line = 1; line <= LineCount; ++line) {
            for (int position = 1; position <= SetSizeTable[line]; ++position) {
                std::string word = keys[static_cast<std::size_t>(KeyWordIndex(line, position) - 1)];
                word.back() = 'X';
                typed[BoxIndex(line, position)] = word;
            }
        }
        const std::vector<std::string> record = {"S" + std::to_string(n + 1), "22"};
        const ScoreSet scores = ComputeScores(FillAnswerGrid(typed), keyGrid);
        slipResults += ResultsLine(record, scores);
        slipWords += AnswerFileLine(record, keyGrid, typed, scores);
    }
    Write(folder / "many-slips" / "ketres.txt", slipResults);
    Write(folder / "many-slips" / "antwoord.txt", slipWords);
    return 0;
}
