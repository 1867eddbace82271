// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/AnswerFile.h"
#include "core/CsvRecords.h"

#include <cstddef>
#include <optional>
#include <string>
#include <variant>

// antwoord.txt read one saved sheet at a time, in bounded memory, for the
// tools that turn it into tables and reports.
namespace woordreeks {

class ByteSource;

// The most bytes that one line of antwoord.txt may take, its line end
// included; a line that spans lines of the file, through the line breaks in
// its typed texts, counts all of them. A saved sheet's line takes a few
// kilobytes, so only damage makes one this long: a line of any length is
// then left out with an error, and the memory the reader needs never grows
// beyond about this much, whatever the size of the file.
inline constexpr std::size_t AnswerLineLimit = std::size_t{16} * 1024 * 1024;

// The limit as --help and the messages name it.
inline constexpr const char* AnswerLineLimitText = "16 MiB";

// A line of antwoord.txt that holds a sheet.
struct SheetLine {
    int line = 0;  // the line of the file (from 1) where the sheet's line begins
    KeptSheet sheet;
};

// A line that was left out: why, and where.
struct SkippedLine {
    int line = 0;  // the line of the file (from 1) where the record began
    // Either a damage that kept the record from being split into fields
    // (TooLong: it is longer than the reader's limit)...
    std::optional<CsvProblem> split;
    // ...or one that kept its fields from making a sheet.
    std::optional<SheetProblem> sheet;
    std::string fieldText;  // the damaged field, for a score that is not a number
    int fieldCount = 0;     // all fields of the record, for a score's place among them
};

using AnswerFileEntry = std::variant<SheetLine, SkippedLine>;

// Reads the lines of antwoord.txt from a source of its bytes, pulled a block
// at a time, and hands them out one by one in the order of the file:
//
//     AnswerFileReader reader(file);
//     while (std::optional<AnswerFileEntry> entry = reader.Next()) {
//         if (const SheetLine* sheet = std::get_if<SheetLine>(&*entry)) { ... }
//     }
//
// It holds one line at a time, and no more than lineLimit + 1 bytes of it.
class AnswerFileReader {
  public:
    // The source must outlive the reader.
    explicit AnswerFileReader(ByteSource& source, std::size_t lineLimit = AnswerLineLimit);

    // The next line: the sheet it holds, or why it is left out. After a line
    // that is left out reading goes on from the line of the file after its
    // first, so that a lost or extra double quote, which may have joined the
    // lines after it to it, takes no other sheet with it. Nothing once the
    // bytes are used up. Throws IoError when the source fails.
    std::optional<AnswerFileEntry> Next();

  private:
    CsvReader csv_;
};

}  // namespace woordreeks
