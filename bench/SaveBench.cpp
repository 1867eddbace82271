// SPDX-License-Identifier: GPL-3.0-or-later
// Measures what a save costs as the files around it grow, each figure as a
// ratio against a baseline measured in the same run on the same disk.
//
//   save_bench [work-folder]     (default: a new folder under /var/tmp)
//
// It writes about 2.2 GB into the work folder and removes it at the end.

#include "core/TestLayout.h"
#include "results/SaveSheet.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace woordreeks;

namespace {

constexpr std::int64_t GB = 1024LL * 1024 * 1024;
constexpr std::int64_t MB = 1024LL * 1024;
constexpr int Rounds = 21;

std::string KeyLines() {
    std::string bytes;
    for (int n = 1; n <= KeyWordCount; ++n) {
        bytes += "WOORD" + std::to_string(n) + "\r\n";
    }
    return bytes;
}

Utf16BoxTexts Sheet() {
    Utf16BoxTexts texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string word = "woord" + std::to_string(i + 1);
        texts[i] = std::u16string(word.begin(), word.end());
    }
    return texts;
}

void WriteFile(const fs::path& path, const std::string& head, std::int64_t fillBytes,
               const std::string& fillLine) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << head;
    std::string block;
    while (block.size() < 4 * MB) {
        block += fillLine;
    }
    for (std::int64_t left = fillBytes; left > 0;) {
        auto n = static_cast<std::size_t>(std::min<std::int64_t>(left, std::ssize(block)));
        out.write(block.data(), static_cast<std::streamsize>(n));
        left -= static_cast<std::int64_t>(n);
    }
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

// A folder holding the three files a save needs.
fs::path MakeCase(const fs::path& root, const std::string& name, std::int64_t tableBytes,
                  std::int64_t keyTailBytes, std::int64_t recordBytes) {
    fs::path dir = root / name;
    fs::create_directories(dir);
    WriteFile(dir / "ketres.txt", "", tableBytes, "P0001,M,23,41,38,30,10,10,10,\r\n");
    WriteFile(dir / "corword.txt", KeyLines(), keyTailBytes, "NAWOORD\r\n");
    WriteFile(dir / "vketres.txt", "P0001\r\n", recordBytes,
              "participant record line with some text,23,M\r\n");
    return dir;
}

double Seconds(const std::function<void()>& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Bytes that the calling process (who = RUSAGE_SELF) or its waited-for
// children (RUSAGE_CHILDREN) have so far sent, or queued, to the disk: the
// kernel counts a written page when it is dirtied, so a copy that a file
// system only shares between two files, or that never leaves the cache,
// shows here as the smaller figure it is.
double MegabytesToDisk(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return static_cast<double>(usage.ru_oublock) * 512.0 / static_cast<double>(MB);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double SaveSeconds(const fs::path& dir) {
    return Seconds([&] {
        SaveRun run;  // each round is a run of its own
        SaveSheet(Sheet(), run, SheetFiles::In(dir.string()));
    });
}

double MedianSave(const fs::path& dir) {
    std::vector<double> times;
    for (int i = 0; i < Rounds; ++i) {
        times.push_back(SaveSeconds(dir));
    }
    return Median(times);
}

// Runs work in a child process; its peak resident memory in MiB.
double PeakMemoryMiB(const std::function<void()>& work) {
    pid_t pid = fork();
    if (pid == 0) {
        work();
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "measured child failed\n");
        std::exit(1);
    }
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path root = argc > 1 ? fs::path(argv[1]) : fs::path("/var/tmp/woordreeks-bench");
    fs::create_directories(root);
    std::printf("work folder: %s\n", root.c_str());

    fs::path small = MakeCase(root, "small", 0, 0, 0);
    fs::path bigTable = MakeCase(root, "big-table", GB, 0, 0);
    fs::path bigKey = MakeCase(root, "big-key", 0, GB, 0);
    fs::path bigRecord = MakeCase(root, "big-record", 0, 0, 100 * MB);

    double base = MedianSave(small);
    double table = MedianSave(bigTable);
    double key = MedianSave(bigKey);
    std::printf("save, empty results table:          %8.4f s (median of %d)\n", base, Rounds);
    std::printf("save, 1 GB results table:           %8.4f s   ratio %.2f\n", table, table / base);
    std::printf("save, 1 GB tail after the key:      %8.4f s   ratio %.2f\n", key, key / base);

    // The participant record grows by six lines a save; a fresh copy each
    // round keeps the rounds alike.
    std::vector<double> copyTimes;
    std::vector<double> catTimes;
    std::vector<double> copyWritten;
    std::vector<double> catWritten;
    std::string cat = "cat '" + (bigRecord / "vketres.txt").string() + "' > '" +
                      (bigRecord / "cat-out.txt").string() + "' && sync '" +
                      (bigRecord / "cat-out.txt").string() + "'";
    for (int i = 0; i < Rounds; ++i) {
        fs::resize_file(bigRecord / "ketres.txt", 0);
        const double selfBefore = MegabytesToDisk(RUSAGE_SELF);
        copyTimes.push_back(SaveSeconds(bigRecord));
        copyWritten.push_back(MegabytesToDisk(RUSAGE_SELF) - selfBefore);
        const double childrenBefore = MegabytesToDisk(RUSAGE_CHILDREN);
        catTimes.push_back(Seconds([&] {
            if (std::system(cat.c_str()) != 0) {
                std::fprintf(stderr, "cat failed\n");
                std::exit(1);
            }
        }));
        catWritten.push_back(MegabytesToDisk(RUSAGE_CHILDREN) - childrenBefore);
    }
    double copy = Median(copyTimes);
    double catTime = Median(catTimes);
    std::printf("save, 100 MB participant record:    %8.4f s\n", copy);
    std::printf("cat of the same file, same disk:    %8.4f s   ratio save/cat %.2f\n", catTime,
                copy / catTime);
    // Equal figures say that both wrote the whole file to the disk, and the
    // ratio compares like with like.
    std::printf("written to disk, save and cat:      %8.1f MiB and %.1f MiB (medians)\n",
                Median(copyWritten), Median(catWritten));

    // A press after a failure whose roll-back could not take the table's
    // line back out, in the same run: the table already ends with this run's
    // 100 MB line, so the save reads the record twice and the line back from
    // the table, and writes only the six score lines.
    const fs::path record = bigRecord / "vketres.txt";
    const fs::path original = bigRecord / "vketres-original.txt";
    fs::resize_file(bigRecord / "ketres.txt", 0);
    fs::copy_file(record, original, fs::copy_options::overwrite_existing);
    SaveRun run;
    SaveSheet(Sheet(), run, SheetFiles::In(bigRecord.string()));
    std::vector<double> retryTimes;
    for (int i = 0; i < Rounds; ++i) {
        fs::copy_file(original, record, fs::copy_options::overwrite_existing);
        retryTimes.push_back(
            Seconds([&] { SaveSheet(Sheet(), run, SheetFiles::In(bigRecord.string())); }));
    }
    const std::uintmax_t tableSize = fs::file_size(bigRecord / "ketres.txt");
    double retry = Median(retryTimes);
    std::printf("save, 100 MB line already in table: %8.4f s   ratio save/cat %.2f%s\n", retry,
                retry / catTime, tableSize * 2 > 3 * 100 * MB ? "  (LINE WRITTEN TWICE)" : "");

    double memSmall = PeakMemoryMiB([&] { SaveSeconds(small); });
    double memBig = PeakMemoryMiB([&] { SaveSeconds(bigRecord); });
    std::printf("peak memory, small save:            %8.1f MiB\n", memSmall);
    std::printf("peak memory, 100 MB record save:    %8.1f MiB   ratio %.2f\n", memBig,
                memBig / memSmall);

    if (argc <= 1) {
        fs::remove_all(root);
    }
    return 0;
}
