// SPDX-License-Identifier: GPL-3.0-or-later
// The fault helper itself: a rule names a file, and only that file fails.

#include "support/SysFault.h"

#include "platform/File.h"
#include "platform/IoError.h"
#include "support/NativeErrors.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace woordreeks {
namespace {

namespace native = testing::native;
using testing::SysFault;
using testing::TempDir;

TEST(SysFaultTest, ARuleMatchesAFileByItsWholeName) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("sub"));
    for (const char* name : {"ketres.txt", "vketres.txt", "sub/ketres.txt"}) {
        dir.Write(name, "x");
    }
#ifdef _WIN32
    std::string backslashed = dir.File("sub/ketres.txt");
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
#endif
    struct Row {
        const char* name;
        std::string file;  // of the rule
        std::string path;
        bool fails;
    };
    const Row rows[] = {
        {"the file itself", "ketres.txt", dir.File("ketres.txt"), true},
        {"a name that ends with it", "ketres.txt", dir.File("vketres.txt"), false},
        {"the same name in another folder", "ketres.txt", dir.File("sub/ketres.txt"), true},
        {"the first part of the name", "ketres", dir.File("ketres.txt"), false},
        {"a rule for any file", "", dir.File("vketres.txt"), true},
#ifdef _WIN32
        {"a path in Windows's own separators", "ketres.txt", backslashed, true},
#endif
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SysFault fault({SysFault::Call::Open, native::AccessDenied, row.file});
        bool failed = false;
        try {
            ReadFile file(row.path);
            file.Close();
        } catch (const IoError&) {
            failed = true;
        }
        EXPECT_EQ(failed, row.fails);
        EXPECT_EQ(fault.Failures(), row.fails ? 1 : 0);
    }
}

}  // namespace
}  // namespace woordreeks
