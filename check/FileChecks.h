// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "check/Findings.h"

#include <cstdint>
#include <optional>
#include <string>

namespace woordreeks {

// The checks of the files in a folder, one source file each. Each adds
// its file's findings to out and never throws for the file's sake.

// The answer key: whether it opens and what its 60 words will be.
void CheckKeyFile(const std::string& folder, Findings& out);

// The longest record and results line the check compares byte for byte:
// far longer than any real one, and short enough to keep in memory.
inline constexpr std::size_t MostCompared = 64 * 1024;

// What the record check learns for the check of the table.
struct RecordFacts {
    bool read = false;  // the lines were read to their end
    // Not this participant's record as meant: empty, too large, UTF-16, or
    // it ends with the scores of an earlier save.
    bool wrong = false;
    std::int64_t nextFields = 0;  // fields of the next results line
    // The record's part of the next results line, each line followed by its
    // comma; none when it is longer than MostCompared.
    std::optional<std::string> fields;
};

// The participant record: whether the save can read and append to it, and
// what the next results line will hold.
RecordFacts CheckRecordFile(const std::string& folder, Findings& out);

// What the table check learns for the check of the record.
struct TableFacts {
    // The field count most lines have; none for an empty or unreadable table.
    std::optional<std::int64_t> usualFields;
    // The text of the last line and its number, where it is no longer than
    // MostCompared.
    std::optional<std::string> lastLine;
    std::int64_t lastLineNumber = 0;
};

// The results table: whether the save can append to it, whether its lines
// agree, and whether its last line is written twice.
TableFacts CheckTableFile(const std::string& folder, Findings& out);

// The file of typed words: whether it is there, and if so, whether the save
// can append to it as to the results table. Its notes say which.
void CheckAnswerFile(const std::string& folder, Findings& out);

}  // namespace woordreeks
