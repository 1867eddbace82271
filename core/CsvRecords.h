// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Comma-separated records as RFC 4180 writes them, on bytes in memory: the
// fields are bytes, in whatever encoding the file has.
namespace woordreeks {

// Appends field to out: between double quotes, each double quote in it
// doubled, when it holds a comma, a double quote, a CR or an LF; as it stands
// otherwise. An empty field is written as nothing.
void AppendCsvField(std::string& out, std::string_view field);

// What keeps a record from being split into fields.
enum class CsvDamage {
    QuoteInUnquotedField,   // a double quote in a field that does not begin with one
    TextAfterClosingQuote,  // a quoted field goes on after its closing double quote
    LoneCr,                 // a CR outside double quotes that does not end the line
    UnterminatedQuote,      // the bytes end inside a quoted field
};

struct CsvProblem {
    CsvDamage damage;
    // The line (from 1) where the damage stands; for an unterminated quote,
    // the line of its opening double quote.
    int line;
    int field;  // the damaged field, from 1
};

struct CsvRecord {
    int firstLine = 0;  // the line (from 1) where the record begins
    // The record's fields; with a problem, those before the damaged one.
    std::vector<std::string> fields;
    std::optional<CsvProblem> problem;
};

// Splits bytes into records. Outside double quotes a comma ends a field and
// an LF or a CR LF ends a record (a CR right at the end of the bytes does
// too); inside them a field may hold any byte, CR and LF included, and a
// doubled double quote stands for one. The record after the last line end is
// read only when it holds a byte, so "a\r\n" is one record and "" none; an
// empty line is a record of one empty field. Lines are counted at every LF,
// in quotes or not.
class CsvReader {
  public:
    explicit CsvReader(std::string_view bytes) : bytes_(bytes) {}

    // The next record, or nothing once the bytes are used up. A damaged
    // record ends with the line its damage stands on (an unterminated quote:
    // with the bytes); the next record begins on the line after it.
    std::optional<CsvRecord> Next();

    // Reads on from the line after the first line of the record that Next
    // returned last, so that the lines it took in after its first are read
    // again as records of their own: for a record that is rejected, whose
    // double quotes may have swallowed the lines of others.
    void ResumeAfterFirstLine();

  private:
    // Moves to just after the next LF, or to the end of the bytes.
    void SkipLine();

    std::string_view bytes_;
    std::size_t pos_ = 0;
    int line_ = 1;
    std::size_t recordStart_ = 0;
    int recordLine_ = 1;
};

}  // namespace woordreeks
