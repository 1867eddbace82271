// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Comma-separated records as RFC 4180 writes them, on bytes in memory or
// pulled from a source a block at a time: the fields are bytes, in whatever
// encoding the file has.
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
    TooLong,                // the record runs on past the reader's bound
};

struct CsvProblem {
    CsvDamage damage;
    // The line (from 1) where the damage stands; for an unterminated quote,
    // the line of its opening double quote; for TooLong, the record's first.
    int line;
    int field;  // the damaged field, from 1; 0 for TooLong, which reads none
};

struct CsvRecord {
    int firstLine = 0;  // the line (from 1) where the record begins
    // The record's fields; with a problem, those before the damaged one.
    std::vector<std::string> fields;
    std::optional<CsvProblem> problem;
};

// Where a CsvReader pulls its bytes from: fills the front of the span and
// returns how many bytes it put there, 0 once there are no more. What it
// throws reaches the caller of Next or ResumeAfterFirstLine.
using CsvSource = std::function<std::size_t(std::span<char>)>;

// Splits bytes into records. Outside double quotes a comma ends a field and
// an LF or a CR LF ends a record (a CR right at the end of the bytes does
// too); inside them a field may hold any byte, CR and LF included, and a
// doubled double quote stands for one. The record after the last line end is
// read only when it holds a byte, so "a\r\n" is one record and "" none; an
// empty line is a record of one empty field. Lines are counted at every LF,
// in quotes or not.
class CsvReader {
  public:
    // All the bytes, in memory; no record is too long.
    explicit CsvReader(std::string_view bytes);

    // The bytes of source, pulled a block at a time. The reader holds no more
    // of them than the record it reads needs, and never more than
    // maxRecordBytes + 1, whatever the size of the whole: a record whose bytes
    // (its line end included and, for a damaged one, up to the end of the
    // line its damage stands on) are more than maxRecordBytes comes back with
    // TooLong and no fields, and the reader has then moved on to the line
    // after the record's first line, reading through and dropping a first
    // line of any length. Every other record is what the reader of the same
    // bytes in memory gives.
    CsvReader(CsvSource source, std::size_t maxRecordBytes);

    // The bytes at hand may point into the reader's own buffer.
    CsvReader(const CsvReader&) = delete;
    CsvReader& operator=(const CsvReader&) = delete;

    // The next record, or nothing once the bytes are used up. A damaged
    // record ends with the line its damage stands on (an unterminated quote:
    // with the bytes); the next record begins on the line after it.
    std::optional<CsvRecord> Next();

    // Reads on from the line after the first line of the record that Next
    // returned last, so that the lines it took in after its first are read
    // again as records of their own: for a record that is rejected, whose
    // double quotes may have swallowed the lines of others. After a TooLong
    // record the reader stands there already.
    void ResumeAfterFirstLine();

  private:
    // Reads the record that begins at pos_ into record. False when the bytes
    // held run out before its end and the source may have more.
    bool ReadRecord(CsvRecord& record);

    // The record at recordStart_ was longer than the bound.
    CsvRecord TooLongRecord();

    // Moves to just after the next LF, or to the end of the bytes.
    void SkipLine();

    // Drops the bytes before keepFrom, moving the rest to the front, and
    // reads from the source into the space after them, first doubling the
    // buffer (up to its bound) when they fill more than half of it. False
    // when no byte came: the source is used up, or there is none.
    bool Refill(std::size_t keepFrom);

    CsvSource source_;  // empty for bytes in memory
    std::string buffer_;
    std::size_t bufferBound_ = 0;  // the most bytes buffer_ may grow to
    std::size_t recordBound_;
    std::string_view bytes_;  // the bytes at hand: all of them, or those in buffer_
    bool atEnd_;              // no byte comes after bytes_
    std::size_t pos_ = 0;
    int line_ = 1;
    std::size_t recordStart_ = 0;
    int recordLine_ = 1;
    bool resumed_ = false;  // Next has moved past a TooLong record's first line
};

}  // namespace woordreeks
