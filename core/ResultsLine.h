// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Scoring.h"
#include "core/TextLines.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The results table's line for one saved sheet: every line of the
// participant record file, each followed by a comma, then the six scores in
// plain decimal, each followed by a comma, then CR LF. The record is split
// into lines by the rules of the text files, a Ctrl-Z where a line begins
// ending its text. The record itself gets the same six scores as lines of
// their own.
namespace woordreeks {

inline constexpr char FieldEnd = ',';
inline constexpr std::string_view ResultsLineEnd = "\r\n";

// One line of the record as the results line holds it: its text, then the
// comma that ends its field.
inline void AppendRecordField(std::string& fields, std::string_view lineText) {
    fields.append(lineText).push_back(FieldEnd);
}

// The record's part of the results line, made from the record's bytes fed in
// order a run at a time: text(chunk) for each stretch of a line's text (never
// an empty one; every CR left out), comma() for the comma after each line.
// Lines of any length pass through in the runs they came in.
class RecordFields {
  public:
    // Takes run; returns how many of its bytes came before a Ctrl-Z that
    // ended the text (all of them where none did). Nothing is taken after it.
    template <typename OnText, typename OnComma>
    std::size_t Take(std::string_view run, OnText&& text, OnComma&& comma) {
        return lines_.SplitChunks(
            run, text, [] {}, comma);
    }

    // Once the bytes have run out: calls comma() for a last line that no LF
    // ended, which needs its comma too.
    template <typename OnComma>
    void Finish(OnComma&& comma) {
        if (lines_.InLine() && !lines_.EndOfFile()) {
            comma();
        }
    }

    // Whether a Ctrl-Z where a line begins ended the record's text.
    bool TextEnded() const noexcept { return lines_.EndOfFile(); }

  private:
    LineSplitter lines_{CtrlZRule::EndsFile};
};

// The record's part of the results line for all of its bytes at once.
std::string RecordFieldsOf(std::string_view recordBytes);

// The line's end: the six scores, each followed by its comma, then CR LF.
std::string ScoreFields(const ScoreSet& scores);

// The six scores as the lines the record gets: each followed by CR LF.
std::string ScoreLines(const ScoreSet& scores);

// Whether text is a score as the save writes it: one or more decimal digits
// and nothing else.
bool IsScoreText(std::string_view text);

// The six score texts of a results line, its line end left off, that is
// fields (a record's part of the line) followed by six scores as the save
// writes them; none for any other line.
std::optional<std::array<std::string_view, ScoreCount>> ScoresAfter(std::string_view line,
                                                                    std::string_view fields);

}  // namespace woordreeks
