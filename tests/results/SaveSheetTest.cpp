#include "results/SaveSheet.h"

#include "core/TestLayout.h"
#include "platform/ByteSource.h"
#include "platform/File.h"
#include "platform/Sys.h"
#include "support/IoErrorMatchers.h"
#include "support/SysFault.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace woordreeks {
namespace {

using testing::SysFault;
using testing::TempDir;
using testing::ThrowsIoError;
using Call = SysFault::Call;

// Key word n of the sixty is "W<n>"; the word of line l, position k is the
// (sum of the set sizes before l) + k-th.
std::string KeyWord(int line, int k) {
    int n = k;
    for (int before = 1; before < line; ++before) {
        n += SetSizeTable[before];
    }
    return "W" + std::to_string(n);
}

std::string KeyFile() {
    std::string bytes;
    for (int line = 1; line <= LineCount; ++line) {
        for (int k = 1; k <= SetSizeTable[line]; ++k) {
            bytes += KeyWord(line, k) + "\r\n";
        }
    }
    return bytes;
}

// Every presented word in its own box, typed in lower case as a participant might.
SheetTexts PerfectSheet() {
    SheetTexts texts;
    for (int line = 1; line <= LineCount; ++line) {
        for (int k = 1; k <= SetSizeTable[line]; ++k) {
            std::string word = KeyWord(line, k);
            word[0] = 'w';
            texts[static_cast<std::size_t>((line - 1) * BoxCount + (k - 1))] = word;
        }
    }
    return texts;
}

const std::string PerfectFields = "60,60,60,20,20,20,\r\n";
const std::string PerfectLines = "60\r\n60\r\n60\r\n20\r\n20\r\n20\r\n";
// The perfect sheet with line 1, box 1 left empty.
const std::string GapFields = "59,59,57,17,20,20,\r\n";
const std::string GapLines = "59\r\n59\r\n57\r\n17\r\n20\r\n20\r\n";

const std::string OldTable = "P001,1,2,3,4,5,6,\r\n";
const std::string OldRecord = "P017\r\n23\r\n";

class SaveSheetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.Write("corword.txt", KeyFile());
        dir.Write("ketres.txt", OldTable);
        dir.Write("vketres.txt", OldRecord);
    }

    // One press of the save button; true when it closed the sheet.
    bool Press(const SheetTexts& texts = PerfectSheet()) {
        int before = closes;
        SaveSheetIn(
            dir.path(), texts, [this] { ++closes; }, memory);
        return closes == before + 1;
    }

    void ExpectUntouched() {
        EXPECT_EQ(dir.Read("ketres.txt"), OldTable);
        EXPECT_EQ(dir.Read("vketres.txt"), OldRecord);
    }

    void ExpectSavedOnce(const std::string& fields = PerfectFields,
                         const std::string& lines = PerfectLines) {
        EXPECT_EQ(dir.Read("ketres.txt"), OldTable + "P017,23," + fields);
        EXPECT_EQ(dir.Read("vketres.txt"), OldRecord + lines);
    }

    void Remove(const char* name) { std::filesystem::remove(dir.File(name)); }

    TempDir dir;
    SaveMemory memory;
    int closes = 0;
};

TEST_F(SaveSheetTest, ASuccessfulPressWritesBothFilesThenClosesTheSheet) {
    EXPECT_TRUE(Press());
    ExpectSavedOnce();
}

TEST_F(SaveSheetTest, AnEmptySheetIsScoredLikeAnyOther) {
    EXPECT_TRUE(Press(SheetTexts{}));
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

TEST_F(SaveSheetTest, AFolderInPlaceOfAFileIsAccessDenied) {
    for (const char* name : {"corword.txt", "ketres.txt", "vketres.txt"}) {
        SCOPED_TRACE(name);
        SetUp();
        Remove(name);
        std::filesystem::create_directory(dir.File(name));
        EXPECT_TRUE(ThrowsIoError([&] { Press(); }, 5));
        std::filesystem::remove(dir.File(name));
        if (std::string_view(name) != "ketres.txt") {
            EXPECT_EQ(dir.Read("ketres.txt"), OldTable);
        }
    }
}

TEST_F(SaveSheetTest, AFullDiskLeavesTheResultsTableUnchanged) {
    Remove("ketres.txt");
    std::filesystem::create_symlink("/dev/full", dir.File("ketres.txt"));
    EXPECT_TRUE(ThrowsIoError([&] { Press(); }, 112));
    EXPECT_EQ(dir.Read("vketres.txt"), OldRecord);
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

TEST_F(SaveSheetTest, AFailureInAnyStepLeavesWholeLinesAndARetrySavesOnce) {
    struct Row {
        const char* name;
        SysFault::Rule rule;
        int code;
        bool tableLineDone;  // the results line is complete after the failure
    };
    const Row rows[] = {
        {"answer key read", {Call::Read, EIO, "corword.txt"}, 1117, false},
        {"answer key close", {Call::Close, EIO, "corword.txt"}, 1117, false},
        {"results table open refused", {Call::Open, EACCES, "/ketres.txt"}, 5, false},
        {"participant record open refused", {Call::Open, EACCES, "vketres.txt"}, 5, false},
        {"participant record read", {Call::Read, EIO, "vketres.txt"}, 1117, false},
        {"results table write", {Call::Write, ENOSPC, "/ketres.txt"}, 112, false},
        {"results table flush", {Call::Fsync, EIO, "/ketres.txt"}, 1117, false},
        {"results table close", {Call::Close, EIO, "/ketres.txt"}, 1117, false},
        {"participant record close after reading", {Call::Close, EIO, "vketres.txt"}, 1117, true},
        {"participant record read-only for appending",
         {Call::Open, EACCES, "vketres.txt", 1},
         5,
         true},
        {"participant record write", {Call::Write, ENOSPC, "vketres.txt"}, 112, true},
        {"participant record flush", {Call::Fsync, EIO, "vketres.txt"}, 1117, true},
        {"participant record close after appending",
         {Call::Close, EIO, "vketres.txt", 1},
         1117,
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        memory = {};
        {
            SysFault fault(row.rule);
            EXPECT_TRUE(ThrowsIoError([&] { Press(); }, row.code));
            EXPECT_EQ(fault.Failures(), 1);
        }
        std::string table = OldTable + (row.tableLineDone ? "P017,23," + PerfectFields : "");
        EXPECT_EQ(dir.Read("ketres.txt"), table);
        EXPECT_EQ(dir.Read("vketres.txt"), OldRecord);
        // Every file was let go, and the same sheet is not written twice.
        EXPECT_TRUE(Press());
        ExpectSavedOnce();
    }
}

// Records the opens, flushes and closes of the file layer, by file name,
// while it lives.
class FileOperationLog {
  public:
    FileOperationLog() {
        entries.clear();
        nameOf.clear();
        sys::calls.open = &Open;
        sys::calls.fsync = &Fsync;
        sys::calls.close = &Close;
    }
    ~FileOperationLog() { sys::calls = sys::RealCalls(); }
    FileOperationLog(const FileOperationLog&) = delete;
    FileOperationLog& operator=(const FileOperationLog&) = delete;

    const std::vector<std::string>& Entries() const { return entries; }

  private:
    static int Open(const char* path, int flags) {
        int fd = sys::RealCalls().open(path, flags);
        nameOf[fd] = std::filesystem::path(path).filename().string();
        entries.push_back("open " + nameOf[fd]);
        return fd;
    }
    static int Fsync(int fd) {
        entries.push_back("flush " + nameOf[fd]);
        return sys::RealCalls().fsync(fd);
    }
    static int Close(int fd) {
        entries.push_back("close " + nameOf[fd]);
        return sys::RealCalls().close(fd);
    }
    static inline std::vector<std::string> entries;
    static inline std::map<int, std::string> nameOf;
};

TEST_F(SaveSheetTest, FilesAreOpenedFlushedAndClosedInTheirOrder) {
    FileOperationLog log;
    EXPECT_TRUE(Press());
    // The key is read and let go before a result file is touched; the results
    // line is on the disk and its file closed before the participant record
    // file is opened to be appended to.
    const std::vector<std::string> expected = {
        "open corword.txt",  "close corword.txt", "open ketres.txt",   "open vketres.txt",
        "flush ketres.txt",  "close ketres.txt",  "close vketres.txt", "open vketres.txt",
        "flush vketres.txt", "close vketres.txt",
    };
    EXPECT_EQ(log.Entries(), expected);
}

TEST_F(SaveSheetTest, AReadFailureMidCopyTakesBackWhatReachedTheResultsTable) {
    // So long that much of it has been written out to the results table by
    // the time the sixth read fails.
    const std::string longLine(8 * BufferedReader::BlockSize, 'P');
    dir.Write("vketres.txt", longLine + "\r\n");
    {
        SysFault fault({Call::Read, EIO, "vketres.txt", 5});
        EXPECT_TRUE(ThrowsIoError([&] { Press(); }, 1117));
        EXPECT_EQ(fault.Failures(), 1);
    }
    EXPECT_EQ(dir.Read("ketres.txt"), OldTable);
    EXPECT_EQ(dir.Read("vketres.txt"), longLine + "\r\n");
    EXPECT_TRUE(Press());
    EXPECT_EQ(dir.Read("ketres.txt"), OldTable + longLine + "," + PerfectFields);
    EXPECT_EQ(dir.Read("vketres.txt"), longLine + "\r\n" + PerfectLines);
}

TEST_F(SaveSheetTest, ChangedAnswersAfterAFailureGetALineOfTheirOwn) {
    {
        SysFault fault({Call::Open, EACCES, "vketres.txt", 1});
        EXPECT_TRUE(ThrowsIoError([&] { Press(); }, 5));
    }
    SheetTexts changed = PerfectSheet();
    changed[0] = "";
    EXPECT_TRUE(Press(changed));
    EXPECT_EQ(dir.Read("ketres.txt"),
              OldTable + "P017,23," + PerfectFields + "P017,23," + GapFields);
    EXPECT_EQ(dir.Read("vketres.txt"), OldRecord + GapLines);
}

TEST_F(SaveSheetTest, AChangedParticipantRecordAfterAFailureGetsALineOfItsOwn) {
    {
        SysFault fault({Call::Write, ENOSPC, "vketres.txt"});
        EXPECT_TRUE(ThrowsIoError([&] { Press(); }, 112));
    }
    dir.Write("vketres.txt", OldRecord + "M\r\n");
    EXPECT_TRUE(Press());
    EXPECT_EQ(dir.Read("ketres.txt"),
              OldTable + "P017,23," + PerfectFields + "P017,23,M," + PerfectFields);
}

TEST_F(SaveSheetTest, ARetryMatchesAnyEarlierCompletedLineNotOnlyTheLast) {
    const SheetTexts perfect = PerfectSheet();
    SheetTexts changed = perfect;
    changed[0] = "";
    for (const SheetTexts* texts : std::array{&perfect, static_cast<const SheetTexts*>(&changed)}) {
        SysFault fault({Call::Open, EACCES, "vketres.txt", 1});
        EXPECT_TRUE(ThrowsIoError([&] { Press(*texts); }, 5));
    }
    EXPECT_TRUE(Press());
    EXPECT_EQ(dir.Read("ketres.txt"),
              OldTable + "P017,23," + PerfectFields + "P017,23," + GapFields);
    EXPECT_EQ(dir.Read("vketres.txt"), OldRecord + PerfectLines);
}

TEST_F(SaveSheetTest, ARepeatedFailureAtTheRecordStillWritesOneLine) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        SysFault fault({Call::Fsync, EIO, "vketres.txt"});
        EXPECT_TRUE(ThrowsIoError([&] { Press(); }, 1117));
    }
    EXPECT_TRUE(Press());
    ExpectSavedOnce();
}

}  // namespace
}  // namespace woordreeks
