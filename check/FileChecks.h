// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "check/Findings.h"
#include "core/Scoring.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    // The last lines' texts as the save copies them, at most ScoreCount, the
    // last one last, and the number of the first of them.
    std::vector<std::string> tail;
    std::int64_t tailStart = 0;
    // The number of the last line where the file does not end with a line
    // break, and that line's first bytes.
    std::optional<std::int64_t> unendedLine;
    std::string unendedHead;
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

// The record's findings that need the table's facts as well: a next results
// line with fields unlike most lines of the table; a record that ends with
// the start of the scores the table's last line holds for it, which makes it
// wrong; and, where it is not wrong, the note of a last line without a line
// break.
void CheckRecordAgainstTable(RecordFacts& record, const TableFacts& table, Findings& out);

// The file of typed words: whether it is there, and if so, whether the save
// can append to it as to the results table. Its notes say which.
void CheckAnswerFile(const std::string& folder, Findings& out);

}  // namespace woordreeks
