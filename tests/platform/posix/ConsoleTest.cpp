// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Console.h"

#include "support/TempDir.h"
#include "support/WorkingFolderGuard.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace woordreeks {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::WorkingFolderGuard;

TEST(PosixConsoleTest, AnOrdinaryWorkingFolderIsNamed) {
    const WorkingFolderGuard guard;
    TempDir dir;
    fs::current_path(dir.path());
    const StartFolder start = CurrentStartFolder();
    EXPECT_TRUE(fs::equivalent(start.path, dir.path())) << start.path;
    EXPECT_FALSE(start.substituted);
    EXPECT_EQ(start.error, EntryError::None);
}

// Removed after the shell entered it: the system can no longer name it, but
// the shell's name for it says which it was.
TEST(PosixConsoleTest, AWorkingFolderRemovedAfterItWasEntered) {
    const WorkingFolderGuard guard;
    TempDir dir;
    const std::string gone = dir.path() + "/proef 3";
    fs::create_directory(gone);
    fs::current_path(gone);
    ::setenv("PWD", gone.c_str(), 1);
    fs::remove(gone);
    const StartFolder start = CurrentStartFolder();
    EXPECT_EQ(start.path, "");
    EXPECT_EQ(start.intended, gone);
    EXPECT_EQ(start.error, EntryError::Missing);
    // Without the shell's name it is still known to be gone.
    ::unsetenv("PWD");
    EXPECT_EQ(CurrentStartFolder().intended, "");
    EXPECT_EQ(CurrentStartFolder().error, EntryError::Missing);
}

}  // namespace
}  // namespace woordreeks
