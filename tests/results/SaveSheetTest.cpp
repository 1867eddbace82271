#include "results/SaveSheet.h"

#include "platform/File.h"
#include "results/SaveSheetFixture.h"
#include "support/IoErrorMatchers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace woordreeks {
namespace {

using namespace testing;

TEST_F(SaveSheetTest, ASuccessfulPressWritesBothFilesThenClosesTheSheet) {
    EXPECT_TRUE(Press());
    ExpectSavedOnce();
}

TEST_F(SaveSheetTest, AnEmptySheetIsScoredLikeAnyOther) {
    EXPECT_TRUE(Press(TypedTexts{}));
    ExpectSavedOnce("0,0,0,0,0,0,\r\n", "0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n");
}

TEST_F(SaveSheetTest, MissingFilesAreReportedInTheOrderTheyAreOpened) {
    struct Row {
        const char* name;
        std::vector<const char*> missing;
    };
    const Row rows[] = {
        {"answer key", {"corword.txt"}},
        {"results table", {"ketres.txt"}},
        {"participant record", {"vketres.txt"}},
        {"all three", {"corword.txt", "ketres.txt", "vketres.txt"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        for (const char* name : row.missing) {
            Remove(name);
        }
        EXPECT_TRUE(ThrowsIoError([&] { Press(); }, 2));
        EXPECT_EQ(closes, 0) << "the sheet was closed after a failure";
        for (const char* name : {"corword.txt", "ketres.txt", "vketres.txt"}) {
            bool wasRemoved = std::find(row.missing.begin(), row.missing.end(),
                                        std::string_view(name)) != row.missing.end();
            EXPECT_EQ(std::filesystem::exists(dir.File(name)), !wasRemoved) << name;
        }
    }
    // Once the files are back, the next press saves normally.
    SetUp();
    EXPECT_TRUE(Press());
    ExpectSavedOnce();
}

TEST_F(SaveSheetTest, WithBothResultFilesGoneTheResultsTableIsReported) {
    // A folder in place of the participant record would say 5; the 2 shows
    // which file was opened first.
    Remove("ketres.txt");
    Remove("vketres.txt");
    std::filesystem::create_directory(dir.File("vketres.txt"));
    EXPECT_TRUE(ThrowsIoError([&] { Press(); }, 2));
}

TEST_F(SaveSheetTest, AFileHeldByAnotherOpenIsASharingViolationUntilReleased) {
    for (const char* name : {"corword.txt", "ketres.txt", "vketres.txt"}) {
        SCOPED_TRACE(name);
        {
            AppendFile holder(dir.File(name));
            EXPECT_TRUE(ThrowsIoError([&] { Press(); }, 32));
            holder.Commit();
        }
        ExpectUntouched();
    }
    EXPECT_TRUE(Press());
    ExpectSavedOnce();
}

// Runs the test in another working directory and goes back afterwards.
class WorkingDirectory {
  public:
    explicit WorkingDirectory(const std::string& path)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(path);
    }
    ~WorkingDirectory() { std::filesystem::current_path(previous_); }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

  private:
    std::filesystem::path previous_;
};

TEST_F(SaveSheetTest, ByDefaultTheFilesAreThoseOfTheWorkingDirectory) {
    WorkingDirectory here(dir.path());
    int closed = 0;
    SaveSheet(PerfectSheet(), [&] { ++closed; });
    EXPECT_EQ(closed, 1);
    ExpectSavedOnce();
}

// Whatever happened to the files before, in this run or an earlier one, a
// successful press leaves this press's line last in the table and its six
// scores last in the participant record file, and writes a results line only
// where the table does not already end with it. The states that only faults
// and crashes make are in the POSIX table of the same name.
TEST_F(SaveSheetTest, ASuccessfulPressEndsBothFilesWithItsOwnLines) {
    const std::string unended = PerfectLine.substr(0, PerfectLine.size() - 2);
    const GuardRow rows[] = {
        {"a fresh table", [] {}, PerfectLine},
        {"the table ends with this line, as a save cut off at the record leaves it",
         [&] { dir.Write("ketres.txt", OldTable + PerfectLine); }, PerfectLine},
        {"the table ends with these scores for another participant",
         [&] { dir.Write("ketres.txt", OldTable + "P018,23," + PerfectFields); },
         "P018,23," + PerfectFields + PerfectLine},
        {"the table's last line only ends with this line",
         [&] { dir.Write("ketres.txt", OldTable + "X" + PerfectLine); },
         "X" + PerfectLine + PerfectLine},
        {"the line stands in the table, but not last",
         [&] { dir.Write("ketres.txt", OldTable + PerfectLine + GapLine); },
         PerfectLine + GapLine + PerfectLine},
        {"the table ends with this line without its line end",
         [&] { dir.Write("ketres.txt", OldTable + unended); }, unended + PerfectLine},
    };
    ExpectEachPressEndsBothFiles(rows);

    SCOPED_TRACE("a table that is this one line and nothing else");
    SetUp();
    dir.Write("ketres.txt", PerfectLine);
    EXPECT_TRUE(Press());
    EXPECT_EQ(dir.Read("ketres.txt"), PerfectLine);
}

}  // namespace
}  // namespace woordreeks
