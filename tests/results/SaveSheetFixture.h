#pragma once

#include "core/TestLayout.h"
#include "results/SaveSheet.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <span>
#include <string>

namespace woordreeks::testing {

// Key word n of the sixty is "W<n>"; the word of line l, position k is the
// (sum of the set sizes before l) + k-th.
inline std::string KeyWord(int line, int k) {
    int n = k;
    for (int before = 1; before < line; ++before) {
        n += SetSizeTable[before];
    }
    return "W" + std::to_string(n);
}

inline std::string KeyFile() {
    std::string bytes;
    for (int line = 1; line <= LineCount; ++line) {
        for (int k = 1; k <= SetSizeTable[line]; ++k) {
            bytes += KeyWord(line, k) + "\r\n";
        }
    }
    return bytes;
}

// Every presented word in its own box, typed in lower case as a participant might.
inline TypedTexts PerfectSheet() {
    TypedTexts texts;
    for (int line = 1; line <= LineCount; ++line) {
        for (int k = 1; k <= SetSizeTable[line]; ++k) {
            std::string word = KeyWord(line, k);
            word[0] = 'w';
            texts[static_cast<std::size_t>((line - 1) * BoxCount + (k - 1))] =
                std::u16string(word.begin(), word.end());
        }
    }
    return texts;
}

// The perfect sheet with line 1, box 1 left empty.
inline TypedTexts GapSheet() {
    TypedTexts texts = PerfectSheet();
    texts[0].clear();
    return texts;
}

inline const std::string PerfectFields = "60,60,60,20,20,20,\r\n";
inline const std::string PerfectLines = "60\r\n60\r\n60\r\n20\r\n20\r\n20\r\n";
// The perfect sheet with line 1, box 1 left empty.
inline const std::string GapFields = "59,59,57,17,20,20,\r\n";
inline const std::string GapLines = "59\r\n59\r\n57\r\n17\r\n20\r\n20\r\n";

// The results lines of those sheets after OldRecord's lines.
inline const std::string PerfectLine = "P017,23," + PerfectFields;
inline const std::string GapLine = "P017,23," + GapFields;

inline const std::string OldTable = "P001,1,2,3,4,5,6,\r\n";
inline const std::string OldRecord = "P017\r\n23\r\n";

// A state of the files before a press, made by before, and the results
// table that the press must leave after OldTable.
struct GuardRow {
    const char* name;
    std::function<void()> before;
    std::string table;
};

class SaveSheetTest : public ::testing::Test {
  protected:
    // For each row: the files as SetUp makes them, the row's before, then a
    // press that must succeed and end both files with its own lines.
    void ExpectEachPressEndsBothFiles(std::span<const GuardRow> rows) {
        for (const GuardRow& row : rows) {
            SCOPED_TRACE(row.name);
            SetUp();
            row.before();
            EXPECT_TRUE(Press());
            EXPECT_EQ(dir.Read("ketres.txt"), OldTable + row.table);
            EXPECT_EQ(dir.Read("vketres.txt"), OldRecord + PerfectLines);
        }
    }

    void SetUp() override {
        dir.Write("corword.txt", KeyFile());
        dir.Write("ketres.txt", OldTable);
        dir.Write("vketres.txt", OldRecord);
        closes = 0;
    }

    // One press of the save button; true when it closed the sheet.
    bool Press(const TypedTexts& texts = PerfectSheet()) {
        int before = closes;
        SaveSheet(
            texts, [this] { ++closes; }, SheetFiles::In(dir.path()));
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
    int closes = 0;
};

}  // namespace woordreeks::testing
