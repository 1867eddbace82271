// SPDX-License-Identifier: GPL-3.0-or-later
// The study's page reads each file more than once: a change between two
// reads must not give a page that matches neither.
#include "export/AnswerFileFixture.h"
#include "export/Report.h"
#include "support/SysFault.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace woordreeks::testing {
namespace {

const char* const ResultsLine = "P001,60,60,60,20,20,20,\r\n";

// A lab folder of one sheet in both files.
struct LabFolder {
    LabFolder() {
        dir.Write("ketres.txt", ResultsLine);
        dir.Write("antwoord.txt", FixtureLine({}));
    }
    TempDir dir;
};

// Overwrites the file's first byte, as an editor that saves in place would,
// through an open of its own: the report's read-only open shares everything
// on every system.
void ChangeFirstByte(const std::string& path) {
    std::fstream file(std::filesystem::path(path), std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(0);
    file.put('Q');
}

struct ReportRun {
    int status;
    std::vector<std::string> messages;
};

ReportRun Report(const LabFolder& folder) {
    ReportRun run{};
    ReportCommand command;
    command.folder = folder.dir.path();
    run.status =
        RunReport(command, [&](std::string_view message) { run.messages.emplace_back(message); });
    return run;
}

TEST(ReportTest, AFileChangedBetweenItsReadsGivesNoPage) {
    const struct {
        const char* name;
        const char* file;
        int rewind;  // the read of the file, after the first, that meets the change
    } rows[] = {
        // The walk for the study and the health sections, before the page is begun.
        {"ketres.txt before the page", "ketres.txt", 0},
        {"antwoord.txt before the page", "antwoord.txt", 0},
        // The walk of the sheets table, while the page is written: it is taken away.
        {"ketres.txt while the page is written", "ketres.txt", 1},
        {"antwoord.txt while the page is written", "antwoord.txt", 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const LabFolder folder;
        const std::string path = folder.dir.File(row.file);
        ReportRun run;
        {
            SysFault changed({.call = SysFault::Call::Lseek,
                              .file = row.file,
                              .skip = row.rewind,
                              .meanwhile = [&] { ChangeFirstByte(path); },
                              .when = SysFault::When::After});
            run = Report(folder);
            EXPECT_EQ(changed.Failures(), 1);
        }
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.messages,
                  std::vector<std::string>{"cannot make the page: " + std::string(row.file) +
                                           " changed while it was read, so the page would not "
                                           "match it: run woordreeks-export --report again"});
        EXPECT_FALSE(std::filesystem::exists(folder.dir.File("woordreeks-rapport.html")));
    }
}

TEST(ReportTest, ASaveThatAppendsMeanwhileLeavesThePageOfTheFirstRead) {
    const LabFolder folder;
    const std::string table = folder.dir.File("ketres.txt");
    // A save's line, appended through an open of its own.
    ReportRun run;
    {
        SysFault appended(
            {.call = SysFault::Call::Lseek,
             .file = "ketres.txt",
             .meanwhile =
                 [&] {
                     std::ofstream(std::filesystem::path(table), std::ios::binary | std::ios::app)
                         << ResultsLine;
                 },
             .when = SysFault::When::After});
        run = Report(folder);
        EXPECT_EQ(appended.Failures(), 1);
    }
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(folder.dir.Read("ketres.txt"), std::string(ResultsLine) + ResultsLine);
    // The page of the files as they were.
    const LabFolder before;
    ASSERT_EQ(Report(before).status, 0);
    EXPECT_EQ(folder.dir.Read("woordreeks-rapport.html"),
              before.dir.Read("woordreeks-rapport.html"));
}

}  // namespace
}  // namespace woordreeks::testing
