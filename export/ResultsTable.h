// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TextLines.h"
#include "export/StudyData.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace woordreeks {

class ByteSource;

// Reads ketres.txt as the save writes it and hands out one line at a time, in
// order: split into lines by the program's rules (an LF ends a line, a CR is
// never part of one, the last needs no LF, a Ctrl-Z is text), nothing
// quoted, every field followed by a comma. The six scores are the last six
// fields, when the line ends with the comma after them and each is a whole
// number. A line of any length costs no more memory than a short one: only
// its first bytes, its digest and the last fields are kept.
class ResultsTableReader {
  public:
    // The source must outlive the reader.
    explicit ResultsTableReader(ByteSource& bytes);
    ~ResultsTableReader();
    ResultsTableReader(const ResultsTableReader&) = delete;
    ResultsTableReader& operator=(const ResultsTableReader&) = delete;

    // The next line, or nothing once the bytes are used up. Throws IoError
    // when reading fails.
    std::optional<ResultsRow> Next();

    // The bytes taken from the source so far.
    std::int64_t BytesRead() const { return bytesRead_; }

  private:
    class Line;  // what is kept of the line being read

    ByteSource& bytes_;
    std::unique_ptr<char[]> block_;
    std::size_t at_ = 0;
    std::size_t end_ = 0;
    bool exhausted_ = false;
    LineSplitter lines_{CtrlZRule::IsText};
    std::unique_ptr<Line> line_;
    std::int64_t number_ = 0;
    std::int64_t bytesRead_ = 0;
};

// Hands each line of the table to row, in order. Throws IoError when
// reading fails. Returns the bytes read.
std::int64_t ReadResultsTable(ByteSource& bytes, const std::function<void(ResultsRow)>& row);

}  // namespace woordreeks
