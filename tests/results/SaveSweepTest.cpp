// SPDX-License-Identifier: GPL-3.0-or-later
// Every file call of a whole save, one at a time: made to fail, and the
// program killed before it and after it (in a child process, so that nothing
// of it is left to roll back). After each, every result file holds its old
// bytes or its old bytes and this save's whole lines, and a press again (or
// a new start, after a kill) leaves exactly one results line, six score
// lines and one line of typed words, but for the visible second line that a
// kill between two files leaves.
#include "platform/IoError.h"
#include "results/KilledPress.h"
#include "results/SaveSheet.h"
#include "results/SaveSheetFixture.h"
#include "support/FileCallLog.h"
#include "support/NativeErrors.h"
#include "support/SysFault.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace woordreeks::testing {
namespace {

using Call = SysFault::Call;
using When = SysFault::When;

// A result file: its bytes before the save, what the save appends to it (a
// line end where its last line has none, then its own text) and what a
// second save of the same sheet appends after that.
struct ResultFile {
    const char* name;
    std::string old;
    std::string first;
    std::string again;
};

// A lab folder before the press; its result files in the order the save
// writes them, the record last.
struct Folder {
    const char* name;
    std::vector<ResultFile> files;
};

std::vector<Folder> Folders() {
    const ResultFile table{"ketres.txt", OldTable, PerfectLine, PerfectLine};
    const ResultFile record{"vketres.txt", OldRecord, PerfectLines, PerfectLines};
    const ResultFile answers{"antwoord.txt", OldAnswers, PerfectAnswers, PerfectAnswers};
    return {
        {"without antwoord.txt", {table, record}},
        {"with antwoord.txt", {answers, table, record}},
        {"every file's last line without its line end",
         {{"antwoord.txt", "P001,kept", "\r\n" + PerfectAnswers, PerfectAnswers},
          {"ketres.txt", "P001,1,2,3,4,5,6,", "\r\n" + PerfectLine, PerfectLine},
          {"vketres.txt", "P017\r\n23", "\r\n" + PerfectLines, PerfectLines}}},
    };
}

void Prepare(const TempDir& dir, const Folder& folder) {
    std::filesystem::remove(dir.File("antwoord.txt"));
    dir.Write("corword.txt", KeyFileBytes());
    for (const ResultFile& file : folder.files) {
        dir.Write(file.name, file.old);
    }
}

void Press(const TempDir& dir, SaveRun& run) {
    SaveSheet(TypedPerfectSheet(), run, SheetFiles::In(dir.path()));
}

// The calls of a whole save that succeeds, as FileCallLog names them.
std::vector<std::string> CallsOfASave(const TempDir& dir, const Folder& folder) {
    Prepare(dir, folder);
    FileCallLog log;
    SaveRun run;
    Press(dir, run);
    return log.EveryCall();
}

// For each result file, whether it holds this save after its old bytes
// (true) or only its old bytes (false); anything else fails the test.
std::vector<bool> SavedIn(const TempDir& dir, const Folder& folder) {
    std::vector<bool> saved;
    for (const ResultFile& file : folder.files) {
        const std::string bytes = dir.Read(file.name);
        saved.push_back(bytes != file.old);
        if (saved.back()) {
            EXPECT_EQ(bytes, file.old + file.first) << file.name << " is neither old nor saved";
        }
    }
    return saved;
}

// After the press that completes the save: each file its old bytes and
// this save, and a second line where twice says so.
void ExpectSavedOnce(const TempDir& dir, const Folder& folder, const std::vector<bool>& twice) {
    for (std::size_t i = 0; i < folder.files.size(); ++i) {
        const ResultFile& file = folder.files[i];
        EXPECT_EQ(dir.Read(file.name), file.old + file.first + (twice[i] ? file.again : ""))
            << file.name;
    }
}

std::string Trace(const std::vector<std::string>& calls, std::size_t n) {
    return "call " + std::to_string(n) + ", " + calls[n];
}

// A failed call fails the press, and the press then leaves every file as it
// was; after a failed close of a result file, the last step, every file
// holds the whole save instead. Only the probes for a spreadsheet's lock
// files (LibreOffice's and Excel's) may fail without failing the save: they
// stop nothing.
TEST(SaveSweepTest, EveryCallThatFailsLeavesTheOldFilesAndTheNextPressSavesOnce) {
    for (const Folder& folder : Folders()) {
        SCOPED_TRACE(folder.name);
        TempDir dir;
        const std::vector<std::string> calls = CallsOfASave(dir, folder);
        ASSERT_FALSE(calls.empty());
        for (std::size_t n = 0; n < calls.size(); ++n) {
            SCOPED_TRACE(Trace(calls, n));
            Prepare(dir, folder);
            SaveRun run;
            bool failed = false;
            {
                SysFault fault({Call::Any, native::DeviceError, "", static_cast<int>(n)});
                try {
                    Press(dir, run);
                } catch (const IoError&) {
                    failed = true;
                }
                EXPECT_EQ(fault.Failures(), 1);
            }
            const std::vector<bool> saved = SavedIn(dir, folder);
            const bool none = std::none_of(saved.begin(), saved.end(), [](bool b) { return b; });
            const bool all = std::all_of(saved.begin(), saved.end(), [](bool b) { return b; });
            if (!failed) {
                EXPECT_TRUE(calls[n].starts_with("stat .~lock.") || calls[n].starts_with("stat ~$"))
                    << "a failure that was ignored";
                EXPECT_TRUE(all);
            } else if (!none) {
                EXPECT_TRUE(all) << "some files saved, others not";
                EXPECT_TRUE(calls[n].starts_with("close ") && !calls[n].ends_with("corword.txt"))
                    << "a failure before the last step left the save in place";
            }
            EXPECT_NO_THROW(Press(dir, run));
            ExpectSavedOnce(dir, folder, std::vector<bool>(folder.files.size(), false));
        }
    }
}

// Whether a kill right after call n is tried. Nothing reaches a file
// between two calls, so a kill before a call leaves what a kill after the
// call before it leaves: before the first call and after each call are all
// the places a kill can fall. And only a write changes a file's bytes (a
// save that succeeds truncates nothing), so after any other call the files
// are as after the write before it. Where a child is a fork (POSIX) every
// place is tried; where it is the program started anew (Windows, most of a
// second each under Wine), only the places after a write.
bool KillTriedAfter(const std::string& call) {
#ifdef _WIN32
    return call.starts_with("write ");
#else
    (void)call;
    return true;
#endif
}

// The files are written one after another, each on the disk before the next
// is written to; a new start then completes the save, writing a second line
// into each file that had its line where the results were not complete (the
// table had its line but the record not its scores), which it cannot tell
// from a retest.
TEST(SaveSweepTest, AKillBeforeOrAfterAnyCallLeavesWhatANewStartCompletes) {
    for (const Folder& folder : Folders()) {
        SCOPED_TRACE(folder.name);
        TempDir dir;
        const std::vector<std::string> calls = CallsOfASave(dir, folder);
        ASSERT_FALSE(calls.empty());
        for (std::size_t point = 0; point <= calls.size(); ++point) {
            // Point 0 is before call 0; point n + 1 after call n.
            const std::size_t n = point == 0 ? 0 : point - 1;
            if (point > 0 && !KillTriedAfter(calls[n])) {
                continue;
            }
            SCOPED_TRACE((point == 0 ? "before " : "after ") + Trace(calls, n));
            Prepare(dir, folder);
            ASSERT_TRUE(PressKilledAt(dir.path(), static_cast<int>(n),
                                      point == 0 ? When::Instead : When::After))
                << "the child did not die where it was told";
            const std::vector<bool> saved = SavedIn(dir, folder);
            EXPECT_TRUE(std::is_sorted(saved.begin(), saved.end(), std::greater<>()))
                << "a file has its line before one written earlier";
            const bool resultsComplete = saved[saved.size() - 1] && saved[saved.size() - 2];
            std::vector<bool> twice;
            for (bool done : saved) {
                twice.push_back(done && !resultsComplete);
            }
            EXPECT_FALSE(twice.back()) << "the record would get its scores twice";
            SaveRun newStart;
            EXPECT_NO_THROW(Press(dir, newStart));
            ExpectSavedOnce(dir, folder, twice);
        }
    }
}

}  // namespace
}  // namespace woordreeks::testing

int main(int argc, char** argv) {
    if (const std::optional<int> status = woordreeks::testing::RunAsKilledPress(argc, argv)) {
        return *status;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
