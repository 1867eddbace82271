// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/File.h"

#include "platform/IoError.h"
#include "support/IoErrorMatchers.h"
#include "support/NativeErrors.h"
#include "support/ReadAll.h"
#include "support/SysFault.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace woordreeks {
namespace {

namespace native = testing::native;
using testing::AppendAsUnlockedWriter;
using testing::ReadAll;
using testing::SysFault;
using testing::TempDir;
using testing::ThrowsIoError;
using Call = SysFault::Call;

TEST(FileTest, AMissingFileOrAFolderIsNoFileToOpen) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("folder"));
    dir.Write("plain.txt", "x");
    struct Row {
        const char* name;
        std::string path;
        int code;
    };
    const Row rows[] = {
        {"missing file", dir.File("missing.txt"), 2},
        {"missing folder on the path", dir.File("nofolder/file.txt"), native::MissingFolderCode},
        {"a file used as a folder", dir.File("plain.txt/file.txt"), 3},
        {"a folder", dir.File("folder"), 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(ThrowsIoError([&] { ReadFile file(row.path); }, row.code));
        EXPECT_TRUE(ThrowsIoError([&] { AppendFile file(row.path); }, row.code));
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("missing.txt"))) << "an open created the file";
}

TEST(FileTest, ReadGivesTheBytesAsTheyStand) {
    TempDir dir;
    const std::string bytes("a\r\nb\x1A\0\xFF\n", 8);
    dir.Write("f.txt", bytes);
    ReadFile file(dir.File("f.txt"));
    EXPECT_EQ(ReadAll(file), bytes);
    file.Rewind();
    EXPECT_EQ(ReadAll(file), bytes);
    file.Close();
}

TEST(FileTest, AppendKeepsEveryByteAndAddsAtTheEnd) {
    TempDir dir;
    dir.Write("f.txt", "old\x1A");
    AppendFile file(dir.File("f.txt"));
    EXPECT_EQ(file.SizeAtOpen(), 4);
    file.Write("new");
    file.Write(std::string(200 * 1024, 'z'));  // larger than the write buffer
    file.Write("!");
    file.Commit();
    EXPECT_EQ(dir.Read("f.txt"), "old\x1Anew" + std::string(200 * 1024, 'z') + "!");
}

TEST(FileTest, UncommittedAppendLeavesTheFileAsItWas) {
    TempDir dir;
    dir.Write("f.txt", "keep");
    {
        AppendFile file(dir.File("f.txt"));
        file.Write(std::string(100 * 1024, 'q'));
    }
    EXPECT_EQ(dir.Read("f.txt"), "keep");
}

TEST(FileTest, ReadAtGivesTheBytesTheFileHeldAtTheOpen) {
    TempDir dir;
    dir.Write("f.txt", "0123456789");
    AppendFile file(dir.File("f.txt"));
    std::array<char, 4> buf{};
    EXPECT_EQ(file.ReadAt(3, buf), 4u);
    EXPECT_EQ(std::string(buf.data(), 4), "3456");
    EXPECT_EQ(file.ReadAt(8, buf), 2u) << "past the size at the open";
    EXPECT_EQ(std::string(buf.data(), 2), "89");
    EXPECT_EQ(file.ReadAt(10, buf), 0u);
    file.Write("abc");
    EXPECT_EQ(file.ReadAt(9, buf), 1u) << "what this open wrote is not read back";
    file.Commit();
    EXPECT_EQ(dir.Read("f.txt"), "0123456789abc");
}

TEST(FileTest, OpensOfOneFileShareReadingButNotWriting) {
    TempDir dir;
    const std::string path = dir.File("f.txt");
    dir.Write("f.txt", "x");
    {
        ReadFile first(path);
        ReadFile second(path);  // readers share
        EXPECT_TRUE(ThrowsIoError([&] { AppendFile writer(path); }, 32));
        first.Close();
        EXPECT_TRUE(ThrowsIoError([&] { AppendFile writer(path); }, 32));
        second.Close();
        AppendFile writer(path);  // released with the last close
        writer.Commit();
    }
    {
        AppendFile writer(path);
        EXPECT_TRUE(ThrowsIoError([&] { ReadFile reader(path); }, 32));
        EXPECT_TRUE(ThrowsIoError([&] { AppendFile other(path); }, 32));
        writer.Commit();
        ReadFile reader(path);
        reader.Close();
    }
}

TEST(FileTest, OpenFailuresThroughTheSeam) {
    TempDir dir;
    dir.Write("f.txt", "x");
    struct Row {
        const char* name;
        SysFault::Rule rule;
        int code;
    };
    const Row rows[] = {
        {"no right to open", {Call::Open, native::AccessDenied}, 5},
        {"too many open files", {Call::Open, native::TooManyOpenFiles}, 4},
        {"the first fstat of the open file fails", {Call::Fstat, native::DeviceError}, 1117},
        // After the lock on POSIX; the identity of the file on Windows.
        {"the second fstat of the open file fails",
         {Call::Fstat, native::DeviceError, "", 1},
         1117},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        {
            SysFault fault(row.rule);
            EXPECT_TRUE(ThrowsIoError([&] { ReadFile file(dir.File("f.txt")); }, row.code));
            EXPECT_EQ(fault.Failures(), 1);
        }
        {
            SysFault fault(row.rule);
            EXPECT_TRUE(ThrowsIoError([&] { AppendFile file(dir.File("f.txt")); }, row.code));
            EXPECT_EQ(fault.Failures(), 1);
        }
        // Nothing stays held by a failed open.
        AppendFile after(dir.File("f.txt"));
        after.Commit();
    }
}

TEST(FileTest, ReadRewindAndCloseFailuresAreReported) {
    TempDir dir;
    dir.Write("f.txt", "abc");
    {
        SysFault fault({Call::Read, native::DeviceError});
        ReadFile file(dir.File("f.txt"));
        std::array<char, 8> buf{};
        EXPECT_TRUE(ThrowsIoError([&] { file.ReadSome(buf); }, 1117));
    }
    {
        SysFault fault({Call::Lseek, native::DeviceError});
        ReadFile file(dir.File("f.txt"));
        EXPECT_TRUE(ThrowsIoError([&] { file.Rewind(); }, 1117));
    }
    {
        SysFault fault({Call::Close, native::DeviceError});
        ReadFile file(dir.File("f.txt"));
        EXPECT_TRUE(ThrowsIoError([&] { file.Close(); }, 1117));
    }
    // None of them left the file held.
    AppendFile after(dir.File("f.txt"));
    after.Commit();
}

TEST(FileTest, AnAppendIsAllOrNothing) {
    TempDir dir;
    const std::string before = "12,13,\r\n";
    const std::string big(WholeWriteLimit, 'b');  // goes out before Commit
    struct Row {
        const char* name;
        SysFault::Rule rule;
        int code;
    };
    const Row rows[] = {
        {"disk full at the first write", {Call::Write, native::DiskFull}, 112},
        {"disk full after part was written", {Call::Write, native::DiskFull, "", 1}, 112},
        {"device error at the flush", {Call::Fsync, native::DeviceError}, 1117},
        {"device error at the close", {Call::Close, native::DeviceError}, 1117},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        dir.Write("f.txt", before);
        {
            SysFault fault(row.rule);
            EXPECT_TRUE(ThrowsIoError(
                [&] {
                    AppendFile file(dir.File("f.txt"));
                    file.Write(big);
                    file.Write("tail");
                    file.Commit();
                },
                row.code));
            EXPECT_EQ(fault.Failures(), 1);
        }
        EXPECT_EQ(dir.Read("f.txt"), before);
        AppendFile again(dir.File("f.txt"));  // released: a new open succeeds
        again.Commit();
    }
}

TEST(FileTest, AFailedTruncateNeverHidesTheOriginalError) {
    TempDir dir;
    dir.Write("f.txt", "x");
    SysFault fault({Call::Fsync, native::DeviceError},
                   {Call::Ftruncate, native::AccessDenied, "", 0, true});
    EXPECT_TRUE(ThrowsIoError(
        [&] {
            AppendFile file(dir.File("f.txt"));
            file.Write("y");
            file.Commit();
        },
        1117));
    EXPECT_EQ(fault.Failures(), 2) << "the truncate was tried";
}

TEST(FileTest, AFailedReadAtRollsBackAndReports) {
    TempDir dir;
    dir.Write("f.txt", "0123456789");
    {
        SysFault fault({Call::Pread, native::DeviceError});
        AppendFile file(dir.File("f.txt"));
        file.Write(std::string(100 * 1024, 'w'));  // out before the read
        std::array<char, 4> buf{};
        EXPECT_TRUE(ThrowsIoError([&] { file.ReadAt(0, buf); }, 1117));
    }
    EXPECT_EQ(dir.Read("f.txt"), "0123456789");
}

TEST(FileTest, TheRollBackAfterAFailedCloseSparesBytesThatAreNotOurs) {
    TempDir dir;
    const std::string path = dir.File("f.txt");
    const std::string before = "12,13,\r\n";
    const std::string ours = "52,47,\r\n";
    const std::string replacement(before.size() + ours.size(), 'N');
    struct Row {
        const char* name;
        std::function<void()> meanwhile;
        std::string after;
    };
    const Row rows[] = {
        {"another program appended",
         [&] { std::ofstream(path, std::ios::binary | std::ios::app) << "THEIRS"; },
         before + ours + "THEIRS"},
        // Of just the size ours would have, so that only its identity tells.
        {"the file was replaced",
         [&] {
             dir.Write("new.txt", replacement);
             std::filesystem::rename(dir.File("new.txt"), path);
         },
         replacement},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        dir.Write("f.txt", before);
        {
            SysFault fault({Call::Close, native::DeviceError, "", 0, false, row.meanwhile});
            EXPECT_TRUE(ThrowsIoError(
                [&] {
                    AppendFile file(path);
                    file.Write(ours);
                    file.Commit();
                },
                1117));
        }
        EXPECT_EQ(dir.Read("f.txt"), row.after);
    }
}

// Another program that takes no lock, on a folder where no share mode keeps
// it out either, appends a line between the open and the first write: the
// append lands after that line, where the file really ends, and a roll-back
// takes back only its own bytes.
TEST(FileTest, AnAppendLandsAndIsTakenBackWhereTheFileReallyEnds) {
    TempDir dir;
    const std::string path = dir.File("f.txt");
    const std::string foreign = "FOREIGN\r\n";
    for (bool kept : {true, false}) {
        SCOPED_TRACE(kept ? "kept" : "rolled back");
        dir.Write("f.txt", "OLD\r\n");
        {
            SysFault fault({Call::Pread, 0, "", 0, false,
                            [&] { AppendAsUnlockedWriter(path, foreign); }, SysFault::When::After});
            AppendFile file(path);
            char byte = 0;
            EXPECT_EQ(file.ReadAt(0, {&byte, 1}), 1u);
            file.Write("ours\r\n");
            file.Sync();
            EXPECT_EQ(fault.Failures(), 1);
            EXPECT_EQ(file.End(), 5 + 9 + 6) << "where the file ends after the write";
            if (kept) {
                file.Commit();
            }
        }
        EXPECT_EQ(dir.Read("f.txt"), "OLD\r\n" + foreign + (kept ? "ours\r\n" : ""));
    }
}

}  // namespace
}  // namespace woordreeks
