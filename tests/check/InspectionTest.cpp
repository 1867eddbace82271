// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Inspection.h"

#include "platform/File.h"
#include "platform/IoError.h"
#include "support/ReadAll.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace woordreeks {
namespace {

using testing::ReadAll;
using testing::TempDir;

// The check may run while the program saves: nothing it holds may refuse the
// save's locks, for reading or for appending.
TEST(InspectedFileTest, HoldsNothingThatRefusesTheProgram) {
    TempDir dir;
    dir.Write("ketres.txt", "P021,48,\r\n");
    InspectedFile inspected(dir.File("ketres.txt"));
    std::array<char, 4> some{};
    ASSERT_EQ(inspected.ReadSome(some), some.size());

    AppendFile append(dir.File("ketres.txt"));
    EXPECT_TRUE(inspected.LockedAgainst(LockUse::Reading)) << "the program's lock is not seen";
    append.Write("P022,50,\r\n");
    append.Commit();
    ReadFile read(dir.File("ketres.txt"));
    read.Close();

    // What was appended meanwhile is read on, from where the inspection stood.
    EXPECT_EQ(ReadAll(inspected), ",48,\r\nP022,50,\r\n");
}

TEST(InspectedFileTest, OpenFailuresMatchTheSavesOpen) {
    TempDir dir;
    dir.Write("plain.txt", "x");
    struct Row {
        const char* name;
        std::string path;
        int code;
    };
    const Row rows[] = {
        {"missing file", dir.File("missing.txt"), 2},
        {"a file used as a folder", dir.File("plain.txt/file.txt"), 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            InspectedFile inspected(row.path);
            ADD_FAILURE() << "opened";
        } catch (const IoError& error) {
            EXPECT_EQ(error.Code(), row.code);
            try {
                ReadFile file(row.path);
                ADD_FAILURE() << "the program's open succeeded";
            } catch (const IoError& programs) {
                EXPECT_STREQ(error.what(), programs.what());
            }
        }
    }
}

}  // namespace
}  // namespace woordreeks
