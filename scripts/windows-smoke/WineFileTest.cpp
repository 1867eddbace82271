// SPDX-License-Identifier: GPL-3.0-or-later
// What the Windows file layer's tests take for granted of the system they run
// on, Wine included: read-only files refuse writers (as root Wine lets them
// in), a path through a missing folder is error 3, and a file opened with
// read sharing refuses a second writer with a sharing violation.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class WineFileTest : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("woordreeks-wine-" + std::to_string(GetCurrentProcessId()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        }
        std::filesystem::remove_all(dir_);
    }

    // The handle of an open for DesiredAccess, or the error of a failed one.
    static DWORD OpenError(const std::filesystem::path& path, DWORD access, DWORD share,
                           DWORD disposition, HANDLE* opened = nullptr) {
        HANDLE h = CreateFileW(path.c_str(), access, share, nullptr, disposition,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            return GetLastError();
        }
        if (opened != nullptr) {
            *opened = h;
        } else {
            CloseHandle(h);
        }
        return ERROR_SUCCESS;
    }

    std::filesystem::path dir_;
};

TEST_F(WineFileTest, ReadOnlyFileRefusesWriters) {
    const auto file = dir_ / "ketres.txt";
    ASSERT_EQ(OpenError(file, GENERIC_WRITE, 0, CREATE_NEW), ERROR_SUCCESS);
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(OpenError(file, FILE_APPEND_DATA, FILE_SHARE_READ, OPEN_EXISTING),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(OpenError(file, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING), ERROR_SUCCESS);
}

TEST_F(WineFileTest, PathThroughMissingFolderIsPathNotFound) {
    EXPECT_EQ(
        OpenError(dir_ / "missing" / "ketres.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING),
        ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(OpenError(dir_ / "ketres.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING),
              ERROR_FILE_NOT_FOUND);
}

TEST_F(WineFileTest, ReadSharingLetsReadersInAndKeepsWritersOut) {
    const auto file = dir_ / "vketres.txt";
    HANDLE appending = INVALID_HANDLE_VALUE;
    ASSERT_EQ(OpenError(file, FILE_APPEND_DATA, FILE_SHARE_READ, CREATE_NEW, &appending),
              ERROR_SUCCESS);
    EXPECT_EQ(OpenError(file, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING),
              ERROR_SUCCESS);
    EXPECT_EQ(OpenError(file, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING),
              ERROR_SHARING_VIOLATION);
    CloseHandle(appending);
    EXPECT_EQ(OpenError(file, FILE_APPEND_DATA, FILE_SHARE_READ, OPEN_EXISTING), ERROR_SUCCESS);
}

}  // namespace
