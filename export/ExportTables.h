// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string_view>

// The researcher's tables of antwoord.txt: UTF-8, a header row, RFC 4180
// fields, CR LF after every row.
namespace woordreeks {

enum class TableKind {
    Long,      // one row per answer box, 90 per sheet
    PerSheet,  // one row per sheet: saved, recomputed and tolerant scores
};

struct ExportOptions {
    TableKind table = TableKind::Long;
    int tolerance = 1;  // for the tolerant scores of the per-sheet table

    friend bool operator==(const ExportOptions&, const ExportOptions&) = default;
};

// Where the table and the messages go: the table's bytes in pieces, each
// message as one line of UTF-8 text without a line end.
struct ExportSinks {
    std::function<void(std::string_view)> table;
    std::function<void(std::string_view)> message;
};

struct ExportCounts {
    int exported = 0;  // sheets in the table
    int skipped = 0;   // records left out, each with a message
};

// Reads the bytes of antwoord.txt and writes its table. A record that cannot
// be split into fields or makes no sheet gets an error naming its line and
// field (fileName names the file) and is left out; reading then goes on from
// the line after its first, so that no other line is lost with it. A sheet
// whose saved scores differ from those its key words and typed texts give
// gets a warning and is exported all the same. Every row has a column for
// each record line of the longest record; a shorter record's are empty.
ExportCounts ExportAnswerFile(std::string_view bytes, std::string_view fileName,
                              const ExportOptions& options, const ExportSinks& sinks);

}  // namespace woordreeks
