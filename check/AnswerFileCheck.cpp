// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/FileChecks.h"

#include "check/FileInspection.h"
#include "check/SystemFixes.h"
#include "core/TextLines.h"
#include "platform/Inspection.h"
#include "platform/IoError.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace woordreeks {
namespace {

// What the end of the file tells of its last line. Read to the end: it grows
// by a line of a few kilobytes per participant.
struct AnswerFileEnd {
    std::int64_t lastLine = 0;  // counted from 1; 0 for an empty file
    char lastByte = '\n';       // an LF for an empty file
    // Where the file ends inside a quoted field: the line its quote opened on.
    std::optional<std::int64_t> openQuoteLine;
};

// Follows the double quotes as a CSV reader does, and as the save writes
// them (AppendCsvField): a quote where a field begins opens it, inside it a
// doubled quote stands for one and a single quote closes it, and a quote in
// the middle of a field that does not begin with one is text.
class QuoteScanner {
  public:
    void Take(std::string_view run) {
        for (const char byte : run) {
            Step(byte);
        }
    }

    AnswerFileEnd End() const {
        AnswerFileEnd end;
        end.lastLine = line_ - (lastByte_ == '\n' ? 1 : 0);
        end.lastByte = lastByte_;
        // A quote that closed the file's last field leaves no field open.
        if (state_ == State::Quoted) {
            end.openQuoteLine = quoteLine_;
        }
        return end;
    }

  private:
    enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted };

    void Step(char byte) {
        lastByte_ = byte;
        switch (state_) {
            case State::Quoted:
                if (byte == '"') {
                    state_ = State::QuoteInQuoted;
                }
                break;
            case State::QuoteInQuoted:
                // A second quote stands for one; anything else follows the
                // closing quote.
                state_ = byte == '"' ? State::Quoted : Outside(byte);
                break;
            case State::FieldStart:
                if (byte == '"') {
                    state_ = State::Quoted;
                    quoteLine_ = line_;
                } else {
                    state_ = Outside(byte);
                }
                break;
            case State::Unquoted:
                state_ = Outside(byte);
                break;
        }
        line_ += byte == '\n' ? 1 : 0;
    }

    // The state after byte, outside any quotes.
    static State Outside(char byte) {
        return byte == ',' || byte == '\n' ? State::FieldStart : State::Unquoted;
    }

    State state_ = State::FieldStart;
    std::int64_t line_ = 1;
    std::int64_t quoteLine_ = 0;
    char lastByte_ = '\n';
};

AnswerFileEnd ReadEnd(InspectedFile& file) {
    QuoteScanner quotes;
    std::array<char, 64 * 1024> block{};
    for (std::size_t got; (got = file.ReadSome(block)) > 0;) {
        quotes.Take(std::string_view(block.data(), got));
    }
    return quotes.End();
}

}  // namespace

void CheckAnswerFile(const std::string& folder, Findings& out) {
    const CheckedFile& answerFile = KeptWordsFile();
    auto file = OpenForInspection(folder, answerFile, out);
    if (!file) {
        return;
    }
    const std::string& name = answerFile.name;
    const std::size_t before = out.List().size();
    std::optional<std::int64_t> unendedLine;
    try {
        CheckAppendable(folder, answerFile, *file, out);
        const AnswerFileEnd end = ReadEnd(*file);
        if (end.openQuoteLine) {
            out.Add(FindingKind::AnswerFileOpenQuote, name, *end.openQuoteLine,
                    {{"last", *end.openQuoteLine == end.lastLine},
                     {"closeQuoteFix", CloseQuoteFix(folder, name)}});
        } else if (end.lastByte == CtrlZ) {
            out.Add(FindingKind::EndsWithCtrlZ, name, end.lastLine);
        } else if (end.lastByte != '\n') {
            unendedLine = end.lastLine;
        }
    } catch (const IoError& error) {
        AddReadFailed(answerFile, error, out);
    }
    // Only a file the save can append to keeps anything.
    const auto added = std::span(out.List()).subspan(before);
    if (std::none_of(added.begin(), added.end(),
                     [](const Finding& f) { return f.severity == Severity::Error; })) {
        out.Add(FindingKind::AnswerFileThere, name, NoLine);
    }
    if (unendedLine) {
        out.Add(FindingKind::AnswerLastLineUnended, name, *unendedLine);
    }
}

}  // namespace woordreeks
