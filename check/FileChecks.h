// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "check/Findings.h"

#include <cstdint>
#include <optional>
#include <string>

namespace woordreeks {

// The checks of the three files in a folder, one source file each. Each adds
// its file's findings to out and never throws for the file's sake.

// The answer key: whether it opens and what its 60 words will be.
void CheckKeyFile(const std::string& folder, Findings& out);

// What the record check learns for the check of the table.
struct RecordFacts {
    bool read = false;            // the lines were read to their end
    bool wrong = false;           // empty, or it ends with the scores of an earlier save
    std::int64_t nextFields = 0;  // fields of the next results line
};

// The participant record: whether the save can read and append to it, and
// what the next results line will hold.
RecordFacts CheckRecordFile(const std::string& folder, Findings& out);

// The results table: whether the save can append to it, and whether its
// lines agree. Returns the field count most lines have, or nullopt for an
// empty or unreadable table.
std::optional<std::int64_t> CheckTableFile(const std::string& folder, Findings& out);

}  // namespace woordreeks
