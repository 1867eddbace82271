// SPDX-License-Identifier: GPL-3.0-or-later
// Times woordreeks-export's study page against its long table of the same
// antwoord.txt, the yardstick, both run in this process by the tool's own
// entry point, in turns, and prints the medians and their ratio, then the
// peak memory of one more run of each in a process of its own, and that of
// the page of larger studies, which should not grow with them.
//
//   report_bench [work-folder] [rounds]   (default: a new folder under
//                                          /var/tmp, 7 rounds)
//
// The folder gets a lab's ketres.txt and antwoord.txt of 10,000 sheets,
// saved by the save's own line writer, with typed words that vary from
// sheet to sheet (slips, words out of place, empty boxes); for the memory,
// sub-folders get one of 100,000 sheets and a ketres.txt of 1,000,000
// lines whose last 10,000 sheets alone are in antwoord.txt, as where the
// lab put antwoord.txt in the folder late (about 1.2 GB of disk in all).
// A folder of its own is removed at the end.

#include "core/AnswerFile.h"
#include "core/Answers.h"
#include "core/Scoring.h"
#include "core/TestLayout.h"
#include "export/ExportTool.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace woordreeks;

namespace {

constexpr int Sheets = 10000;

std::vector<std::string> KeyWords() {
    std::vector<std::string> words;
    for (int n = 1; n <= KeyWordCount; ++n) {
        words.push_back("WOORD" + std::to_string(n));
    }
    return words;
}

// Sheets 1 to sheets into ketres.txt, and from firstWithWords on into
// antwoord.txt too.
void WriteStudy(const fs::path& folder, int sheets, int firstWithWords = 1) {
    fs::create_directories(folder);
    const std::vector<std::string> words = KeyWords();
    WordGrid key;
    for (int index = 1; index <= KeyWordCount; ++index) {
        const KeyPosition at = KeyWordPosition(index);
        key.At(at.line, at.word) = Word10(words[static_cast<std::size_t>(index - 1)]);
    }
    std::mt19937 random(20240601);
    std::ofstream answers(folder / "antwoord.txt", std::ios::binary);
    std::ofstream results(folder / "ketres.txt", std::ios::binary);
    for (int sheet = 1; sheet <= sheets; ++sheet) {
        Windows1252BoxTexts typed{};
        for (int line = 1; line <= LineCount; ++line) {
            for (int box = 1; box <= SetSizeTable[line]; ++box) {
                std::string word = words[static_cast<std::size_t>(KeyWordIndex(line, box) - 1)];
                switch (random() % 6) {
                    case 0:
                        word.clear();
                        break;
                    case 1:
                        std::swap(word[1], word[2]);  // a slip the re-score forgives
                        break;
                    case 2:
                        word = words[static_cast<std::size_t>(random() % KeyWordCount)];
                        break;
                    default:
                        break;
                }
                typed[BoxIndex(line, box)] = word;
            }
        }
        const std::vector<std::string> record = {"P" + std::to_string(sheet), "21", "V"};
        const ScoreSet scores = ComputeScores(FillAnswerGrid(typed), key);
        if (sheet >= firstWithWords) {
            answers << AnswerFileLine(record, key, typed, scores);
        }
        for (const std::string& field : record) {
            results << field << ',';
        }
        for (std::int32_t score : scores.InOrder()) {
            results << score << ',';
        }
        results << "\r\n";
    }
}

double Seconds(const std::vector<std::string>& args) {
    const auto start = std::chrono::steady_clock::now();
    if (RunExport(args) != 0) {
        std::fprintf(stderr, "report_bench: woordreeks-export failed\n");
        std::exit(1);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The peak resident memory, in MiB, of one run in a child process of its own.
double PeakMiB(const std::vector<std::string>& args) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(RunExport(args));
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || status != 0) {
        std::fprintf(stderr, "report_bench: the measured run failed\n");
        std::exit(1);
    }
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const bool own = argc < 2;
    const fs::path folder =
        own ? fs::path("/var/tmp") / ("woordreeks-report-bench-" + std::to_string(::getpid()))
            : fs::path(argv[1]);
    const int rounds = std::max(1, argc > 2 ? std::atoi(argv[2]) : 7);
    WriteStudy(folder, Sheets);
    const std::string dir = folder.string();
    const std::vector<std::string> table = {"-o", dir + "/long.csv", dir + "/antwoord.txt"};
    const std::vector<std::string> report = {"--report", dir};
    std::vector<double> tableTimes;
    std::vector<double> reportTimes;
    Seconds(table);  // one unrecorded run of each, to warm the page cache
    Seconds(report);
    for (int round = 0; round < rounds; ++round) {
        tableTimes.push_back(Seconds(table));
        reportTimes.push_back(Seconds(report));
    }
    std::printf("%d sheets, antwoord.txt %lld bytes, ketres.txt %lld bytes\n", Sheets,
                static_cast<long long>(fs::file_size(folder / "antwoord.txt")),
                static_cast<long long>(fs::file_size(folder / "ketres.txt")));
    std::printf("long table:  median %.3f s of %d runs (%lld bytes)\n", Median(tableTimes), rounds,
                static_cast<long long>(fs::file_size(folder / "long.csv")));
    std::printf("report page: median %.3f s of %d runs (%lld bytes)\n", Median(reportTimes), rounds,
                static_cast<long long>(fs::file_size(folder / "woordreeks-rapport.html")));
    std::printf("ratio report / long table: %.2f\n", Median(reportTimes) / Median(tableTimes));
    std::printf("peak memory: long table %.1f MiB, report %.1f MiB\n", PeakMiB(table),
                PeakMiB(report));
    const fs::path large = folder / "100000-sheets";
    WriteStudy(large, 100000);
    std::printf("peak memory of the report of 100,000 sheets: %.1f MiB\n",
                PeakMiB({"--report", large.string()}));
    fs::remove_all(large);
    const fs::path late = folder / "late-typed-words";
    WriteStudy(late, 1000000, 1000000 - Sheets + 1);
    std::printf(
        "peak memory of the report of a ketres.txt of 1,000,000 lines, the last 10,000 with "
        "typed words: %.1f MiB\n",
        PeakMiB({"--report", late.string()}));
    fs::remove_all(late);
    if (own) {
        fs::remove_all(folder);
    }
    return 0;
}
