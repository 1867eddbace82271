// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/SaveResults.h"

#include "core/TextLines.h"
#include "platform/ByteSource.h"
#include "platform/File.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace woordreeks {
namespace {

// Copies text to out and returns the end of the copy. Where the bytes after
// text in its block leave room, a short text moves 16 bytes at a time in
// inline code, which may write up to 15 bytes past the copy's end: out needs
// that much room. A file of short lines is mostly such copies, and a call of
// memcpy for each would cost more than the bytes it moves.
char* CopyText(char* out, std::string_view text, const char* blockEnd) {
    constexpr std::size_t Step = 16;
    const auto after = static_cast<std::size_t>(blockEnd - text.data());
    if (text.size() <= 4 * Step && after >= text.size() + Step - 1) {
        for (std::size_t i = 0; i < text.size(); i += Step) {
            std::memcpy(out + i, text.data() + i, Step);
        }
    } else {
        std::memcpy(out, text.data(), text.size());
    }
    return out + text.size();
}

// Streams the participant's part of the results line into put: every line of
// the participant record file, each followed by a comma, the file split into
// lines by the rules of the text files (a Ctrl-Z where a line begins ends
// it). Lines of any length pass through in block-sized runs.
template <typename Put>
void CopyParticipantLines(ByteSource& record, Put&& put) {
    // Each block read is turned into fields in one pass: an LF becomes the
    // comma after its line and every CR goes, so the fields are never longer
    // than the block. They reach put only once several blocks' worth have
    // gathered: the write then goes straight to the file, with no copy into
    // its buffer, and a quarter of the system calls.
    constexpr std::size_t BlockSize = BufferedReader::BlockSize;
    constexpr std::size_t PutSize = 4 * BlockSize;
    std::unique_ptr<char[]> block(new char[BlockSize]);
    std::unique_ptr<char[]> fields(new char[PutSize + BlockSize + 16]);
    char* out = fields.get();
    const auto putFields = [&] {
        put(std::string_view(fields.get(), static_cast<std::size_t>(out - fields.get())));
        out = fields.get();
    };
    LineSplitter lines(CtrlZRule::EndsFile);
    for (std::size_t got;
         !lines.EndOfFile() && (got = record.ReadSome({block.get(), BlockSize})) > 0;) {
        const char* const blockEnd = block.get() + got;
        lines.SplitChunks(
            std::string_view(block.get(), got),
            [&](std::string_view text) { out = CopyText(out, text, blockEnd); }, [] {},
            [&] { *out++ = ','; });
        if (out - fields.get() >= static_cast<std::ptrdiff_t>(PutSize)) {
            putFields();
        }
    }
    if (lines.InLine() && !lines.EndOfFile()) {
        *out++ = ',';  // the last line had no LF
    }
    putFields();
}

std::string ScoreFields(const ScoreSet& scores) {
    std::string text;
    for (std::int32_t score : scores.InOrder()) {
        text += std::to_string(score);
        text += ',';
    }
    text += "\r\n";
    return text;
}

std::string ScoreLines(const ScoreSet& scores) {
    std::string text;
    for (std::int32_t score : scores.InOrder()) {
        text += std::to_string(score);
        text += "\r\n";
    }
    return text;
}

// Whether the table's bytes from offset on are exactly expected, read a piece
// at a time.
class TableComparer {
  public:
    TableComparer(AppendFile& table, std::int64_t offset) : table_(table), offset_(offset) {}

    void operator()(std::string_view expected) {
        while (same_ && !expected.empty()) {
            const std::size_t want = std::min(expected.size(), sizeof(piece_));
            const std::size_t got = table_.ReadAt(offset_, {piece_, want});
            same_ = got == want && expected.substr(0, want) == std::string_view(piece_, want);
            offset_ += static_cast<std::int64_t>(want);
            expected.remove_prefix(want);
        }
    }

    bool Same() const { return same_; }

  private:
    AppendFile& table_;
    std::int64_t offset_;
    bool same_ = true;
    char piece_[16 * 1024];
};

// Whether the table's last line is exactly the line this save would append:
// the participant's fields and then scoreFields, standing at the start of the
// table or right after an LF. Reads no more of the table than that line, and
// reads the record only when the table ends with these very scores.
bool TableEndsWithLine(AppendFile& table, ReadFile& record, std::string_view scoreFields) {
    const std::int64_t tableSize = table.SizeAtOpen();
    const auto scoresSize = static_cast<std::int64_t>(scoreFields.size());
    if (tableSize < scoresSize) {
        return false;
    }
    TableComparer scoresAtEnd(table, tableSize - scoresSize);
    scoresAtEnd(scoreFields);
    if (!scoresAtEnd.Same()) {
        return false;
    }

    std::int64_t lineSize = scoresSize;
    CopyParticipantLines(record, [&](std::string_view fields) {
        lineSize += static_cast<std::int64_t>(fields.size());
    });
    record.Rewind();
    if (tableSize < lineSize) {
        return false;
    }
    const std::int64_t lineStart = tableSize - lineSize;
    if (lineStart > 0) {
        char before = 0;
        if (table.ReadAt(lineStart - 1, {&before, 1}) != 1 || before != '\n') {
            return false;
        }
    }
    TableComparer line(table, lineStart);
    CopyParticipantLines(record, [&](std::string_view fields) { line(fields); });
    record.Rewind();
    return line.Same();
}

}  // namespace

void SaveResults(const ScoreSet& scores, const SheetFiles& files) {
    const std::string scoreFields = ScoreFields(scores);

    AppendFile table(files.resultsTable);
    ReadFile record(files.participantRecord);
    // A save that completed the results line and then failed, or was cut off
    // by a crash, must not leave the line twice; any other table gets it.
    if (!TableEndsWithLine(table, record, scoreFields)) {
        CopyParticipantLines(record, [&](std::string_view fields) { table.Write(fields); });
        table.Write(scoreFields);
    }
    table.Commit();
    record.Close();

    AppendFile recordAppend(files.participantRecord);
    recordAppend.Write(ScoreLines(scores));
    recordAppend.Commit();
}

}  // namespace woordreeks
