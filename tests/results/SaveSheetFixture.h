// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/AnswerFile.h"
#include "results/SaveSheet.h"
#include "support/SheetData.h"
#include "support/TempDir.h"
#include "support/TypedSheet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace woordreeks::testing {

// Every presented word of the standard key in its own box, typed in small
// letters as a participant might.
inline Utf16BoxTexts TypedPerfectSheet() {
    return Typed(LowerCase(PerfectSheet()));
}

// The perfect sheet with line 1, box 1 left empty.
inline Utf16BoxTexts TypedGapSheet() {
    Utf16BoxTexts texts = TypedPerfectSheet();
    texts[BoxIndex(1, 1)].clear();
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
inline const std::string OldAnswers = "P001,kept\r\n";

// The line antwoord.txt gets for a sheet typed as these bytes after the
// record's lines, OldRecord's unless given (AnswerFileLine, whose own bytes
// core's tests check).
inline std::string AnswerLine(const Windows1252BoxTexts& typed, const ScoreSet& scores,
                              const std::vector<std::string>& record = {"P017", "23"}) {
    return AnswerFileLine(record, KeyGridOfWords(), typed, scores);
}
inline const std::string PerfectAnswers =
    AnswerLine(LowerCase(PerfectSheet()), ScoreSet{60, 60, 60, 20, 20, 20});
inline const std::string GapAnswers = [] {
    Windows1252BoxTexts typed = LowerCase(PerfectSheet());
    typed[BoxIndex(1, 1)].clear();
    return AnswerLine(typed, ScoreSet{59, 59, 57, 17, 20, 20});
}();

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
            EXPECT_NO_THROW(Press());
            EXPECT_EQ(dir.Read("ketres.txt"), OldTable + row.table);
            EXPECT_EQ(dir.Read("vketres.txt"), OldRecord + PerfectLines);
        }
    }

    void SetUp() override {
        dir.Write("corword.txt", KeyFileBytes());
        dir.Write("ketres.txt", OldTable);
        dir.Write("vketres.txt", OldRecord);
        std::filesystem::remove_all(dir.File("antwoord.txt"));
        saves = 0;
        run = SaveRun{};
    }

    // One press of the save button, which the program follows with its end
    // only when the save returns; counted in saves.
    void Press(const Utf16BoxTexts& texts = TypedPerfectSheet()) {
        SaveSheet(texts, run, SheetFiles::In(dir.path()));
        ++saves;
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

    // Puts antwoord.txt in place, holding OldAnswers: the typed words are kept.
    void AddAnswerFile() { dir.Write("antwoord.txt", OldAnswers); }

    TempDir dir;
    // Presses whose save returned.
    int saves = 0;
    // One run of the program: every press of a test until the next SetUp.
    SaveRun run;
};

}  // namespace woordreeks::testing
