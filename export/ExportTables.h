// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

// The researcher's tables of antwoord.txt: UTF-8, a header row, RFC 4180
// fields, CR LF after every row.
namespace woordreeks {

class ByteSource;

enum class TableKind {
    Long,      // one row per answer box, 90 per sheet
    PerSheet,  // one row per sheet: saved, recomputed and tolerant scores
};

struct ExportOptions {
    TableKind table = TableKind::Long;
    int tolerance = 1;  // for the tolerant scores of the per-sheet table
    bool fold = false;  // the per-sheet table adds the scores with case and accents folded

    friend bool operator==(const ExportOptions&, const ExportOptions&) = default;
};

// Where the table and the messages go: the table's bytes in pieces, each
// message as one line of UTF-8 text without a line end.
struct ExportSinks {
    std::function<void(std::string_view)> table;
    std::function<void(std::string_view)> message;
};

struct ExportCounts {
    int exported = 0;                // sheets in the table
    int skipped = 0;                 // records left out, each with a message
    std::uint64_t formulaCells = 0;  // text cells that begin with =, +, - or @
    // The file was not the same when read for the rows as when read for the
    // columns (a save rolled back meanwhile, or an edit): the table does not
    // match it, and an error said so.
    bool changedWhileRead = false;
};

// Whether a spreadsheet that opens a table directly may read the cell as a
// formula: a text that begins with one of the characters that start one.
bool StartsLikeFormula(std::string_view text);

// The bytes of antwoord.txt, read from the first as often as the export
// asks: twice, once for the record columns that every row has, once for the
// rows.
class AnswerFileInput {
  public:
    virtual ~AnswerFileInput() = default;
    // A source of the bytes from the first on; each call starts over, and
    // the source lives until the next call. Throws IoError when that fails.
    virtual ByteSource& FromStart() = 0;
};

// Reads antwoord.txt and writes its table, holding one line of the file at a
// time. A record that cannot be split into fields, is longer than
// AnswerLineLimit, or makes no sheet gets an error naming its line and field
// (fileName names the file) and is left out; reading then goes on from the
// line after its first, so that no other line is lost with it. A sheet
// whose saved scores differ from those its key words and typed texts give
// gets a warning and is exported all the same. Every row has a column for
// each record line of the longest record; a shorter record's are empty. The
// first read finds that longest record; the second reads no more bytes than
// the first did, so that a sheet saved meanwhile is left to the next export.
// A warning counts the text cells that begin with =, +, - or @. Throws
// IoError when the input fails; the table may then be cut short.
ExportCounts ExportAnswerFile(AnswerFileInput& input, std::string_view fileName,
                              const ExportOptions& options, const ExportSinks& sinks);

// The same for the bytes of antwoord.txt in memory.
ExportCounts ExportAnswerFile(std::string_view bytes, std::string_view fileName,
                              const ExportOptions& options, const ExportSinks& sinks);

}  // namespace woordreeks
