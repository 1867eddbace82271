#include "platform/File.h"

#include "platform/IoError.h"
#include "support/IoErrorMatchers.h"
#include "support/ReadAll.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

namespace woordreeks {
namespace {

using testing::ReadAll;
using testing::TempDir;
using testing::ThrowsIoError;

TEST(FileTest, AMissingFileOrAFolderIsNoFileToOpen) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("folder"));
    struct Row {
        const char* name;
        std::string path;
        int code;
    };
    const Row rows[] = {
        {"missing file", dir.File("missing.txt"), 2},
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

TEST(FileTest, AbandonedAppendLeavesTheFileAsItWas) {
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

}  // namespace
}  // namespace woordreeks
