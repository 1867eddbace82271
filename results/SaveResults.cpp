// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/SaveResults.h"

#include "core/AnswerFile.h"
#include "core/ResultsLine.h"
#include "platform/ByteSource.h"
#include "platform/File.h"
#include "results/SaveRun.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Streams the participant's part of the results line into put (RecordFields:
// a Ctrl-Z where a line begins ends it). Lines of any length pass through in
// block-sized runs. Returns whether such a Ctrl-Z ended the text.
template <typename Put>
bool CopyParticipantLines(ByteSource& record, Put&& put) {
    // Each block read is turned into fields in one pass: an LF becomes the
    // comma after its line and every CR goes, so the fields are never longer
    // than the block. They reach put only once several blocks' worth have
    // gathered, which takes a quarter of the calls.
    constexpr std::size_t BlockSize = BufferedReader::BlockSize;
    constexpr std::size_t PutSize = 4 * BlockSize;
    std::unique_ptr<char[]> block(new char[BlockSize]);
    std::unique_ptr<char[]> fields(new char[PutSize + BlockSize + 16]);
    char* out = fields.get();
    const auto putFields = [&] {
        put(std::string_view(fields.get(), static_cast<std::size_t>(out - fields.get())));
        out = fields.get();
    };
    const auto comma = [&] { *out++ = FieldEnd; };
    RecordFields lines;
    for (std::size_t got;
         !lines.TextEnded() && (got = record.ReadSome({block.get(), BlockSize})) > 0;) {
        const char* const blockEnd = block.get() + got;
        lines.Take(
            std::string_view(block.get(), got),
            [&](std::string_view text) { out = CopyText(out, text, blockEnd); }, comma);
        if (out - fields.get() >= static_cast<std::ptrdiff_t>(PutSize)) {
            putFields();
        }
    }
    lines.Finish(comma);
    putFields();
    return lines.TextEnded();
}

// The first size bytes that a file held at its open, from the first on.
class HeldBytes final : public ByteSource {
  public:
    HeldBytes(AppendFile& file, std::int64_t size) : file_(file), left_(size) {}

    std::size_t ReadSome(std::span<char> buf) override {
        if (left_ <= 0) {
            return 0;
        }
        buf = buf.first(static_cast<std::size_t>(
            std::min<std::int64_t>(left_, static_cast<std::int64_t>(buf.size()))));
        const auto got = static_cast<std::int64_t>(file_.ReadAt(offset_, buf));
        offset_ += got;
        left_ = got == 0 ? 0 : left_ - got;
        return static_cast<std::size_t>(got);
    }

  private:
    AppendFile& file_;
    std::int64_t offset_ = 0;
    std::int64_t left_;
};

// The results line made of the record's first recordBytes bytes and the
// score fields, handed to put a piece at a time. Returns whether a Ctrl-Z
// where a line begins ended the record's text within those bytes.
template <typename Put>
bool PutResultsLine(AppendFile& record, std::int64_t recordBytes, std::string_view scoreFields,
                    Put&& put) {
    HeldBytes held(record, recordBytes);
    const bool textEnded = CopyParticipantLines(held, put);
    put(scoreFields);
    return textEnded;
}

// Whether a file's bytes from offset on are exactly those handed to it, read
// a piece at a time.
class FileComparer {
  public:
    FileComparer(AppendFile& file, std::int64_t offset) : file_(file), offset_(offset) {}

    void operator()(std::string_view expected) {
        while (same_ && !expected.empty()) {
            const std::size_t want = std::min(expected.size(), sizeof(piece_));
            const std::size_t got = file_.ReadAt(offset_, {piece_, want});
            same_ = got == want && expected.substr(0, want) == std::string_view(piece_, want);
            offset_ += static_cast<std::int64_t>(want);
            expected.remove_prefix(want);
        }
    }

    bool Same() const { return same_; }

  private:
    AppendFile& file_;
    std::int64_t offset_;
    bool same_ = true;
    char piece_[16 * 1024];
};

// One line a save may append, as the pieces that line(put) hands to put.
template <typename Line>
std::int64_t SizeOf(Line&& line) {
    std::int64_t size = 0;
    line([&](std::string_view piece) { size += static_cast<std::int64_t>(piece.size()); });
    return size;
}

template <typename Line>
bool BytesAre(AppendFile& file, std::int64_t offset, Line&& line) {
    FileComparer same(file, offset);
    line([&](std::string_view piece) { same(piece); });
    return same.Same();
}

// Whether the file's last line is exactly line, ending in lastBytes: the
// whole of the line, standing at the start of the file or right after an
// LF. Reads the rest of the line only when the file ends with lastBytes.
template <typename Line>
bool LastLineIs(AppendFile& file, std::string_view lastBytes, Line&& line) {
    const std::int64_t fileSize = file.SizeAtOpen();
    const auto lastSize = static_cast<std::int64_t>(lastBytes.size());
    if (fileSize < lastSize) {
        return false;
    }
    FileComparer tail(file, fileSize - lastSize);
    tail(lastBytes);
    if (!tail.Same()) {
        return false;
    }
    const std::int64_t lineSize = SizeOf(line);
    if (fileSize < lineSize) {
        return false;
    }
    const std::int64_t lineStart = fileSize - lineSize;
    if (lineStart > 0) {
        char before = 0;
        if (file.ReadAt(lineStart - 1, {&before, 1}) != 1 || before != '\n') {
            return false;
        }
    }
    return BytesAre(file, lineStart, line);
}

// Whether this run appended line to the file in an earlier press and the
// file still ends with it, where it was put. The line is made only where a
// line of this run ends where the file does.
template <typename Line>
bool StillEndsWithOwnLine(const std::vector<SaveRun::Line>& written, AppendFile& file,
                          Line&& line) {
    std::int64_t size = -1;
    for (const SaveRun::Line& own : written) {
        if (own.end != file.SizeAtOpen()) {
            continue;
        }
        if (size < 0) {
            size = SizeOf(line);
        }
        if (own.size == size && BytesAre(file, own.end - own.size, line)) {
            return true;
        }
    }
    return false;
}

// The record's lines as CopyParticipantLines splits them, each on its own.
std::vector<std::string> RecordLines(ByteSource& record) {
    std::vector<std::string> lines;
    std::string line;
    const auto lineEnd = [&] {
        lines.push_back(std::move(line));
        line.clear();
    };
    RecordFields fields;
    BufferedReader bytes(record);
    for (std::string_view run; !fields.TextEnded() && !(run = bytes.Available()).empty();) {
        fields.Take(
            run, [&](std::string_view text) { line.append(text); }, lineEnd);
        bytes.Skip(run.size());
    }
    fields.Finish(lineEnd);
    return lines;
}

// The line antwoord.txt gets for the record's first recordBytes bytes.
std::string AnswerLineOf(AppendFile& record, std::int64_t recordBytes, const SheetWords& words,
                         const ScoreSet& scores) {
    HeldBytes held(record, recordBytes);
    return AnswerFileLine(RecordLines(held), words.key, words.typed, scores);
}

// Whether the record ends with exactly these score lines.
bool RecordEndsWith(AppendFile& record, std::string_view scoreLines) {
    const auto size = static_cast<std::int64_t>(scoreLines.size());
    if (record.SizeAtOpen() < size) {
        return false;
    }
    std::string end(scoreLines.size(), '\0');
    return record.ReadAt(record.SizeAtOpen() - size, end) == end.size() && end == scoreLines;
}

// A save whose results are complete already: the record ends with these
// six score lines and the table's last line is the record's other lines
// with these scores. That is a save that finished in an earlier run whose
// program stopped before it could end, or in an earlier press of this one
// whose last close failed. Nothing else looks like it but the previous
// participant's record, with the same scores, left in place.
bool ResultsComplete(AppendFile& record, AppendFile& table, std::string_view scoreFields,
                     std::string_view scoreLines) {
    const std::int64_t lines = record.SizeAtOpen() - static_cast<std::int64_t>(scoreLines.size());
    return RecordEndsWith(record, scoreLines) && LastLineIs(table, scoreFields, [&](auto&& put) {
               PutResultsLine(record, lines, scoreFields, put);
           });
}

// What a file needs before new text so that the text begins a line of its
// own: nothing where it is empty or ends with an LF, an LF after a CR that
// ends it, CR LF after any other byte (a Ctrl-Z too: in the table and in
// antwoord.txt it is text like any other).
std::string_view LineEndBefore(AppendFile& file) {
    if (file.SizeAtOpen() == 0) {
        return {};
    }
    char last = 0;
    file.ReadAt(file.SizeAtOpen() - 1, {&last, 1});
    return last == '\n' ? "" : last == '\r' ? "\n" : "\r\n";
}

// Appends the pieces that line(put) hands to put to file, after the line
// end its last line lacks, in one write where they fit; notes in written
// where the line now stands, as the system says the write left the file's
// end. Only written out: the caller syncs.
template <typename Line>
void AppendLine(AppendFile& file, Line&& line, std::vector<SaveRun::Line>& written) {
    file.Write(LineEndBefore(file));
    std::int64_t size = 0;
    line([&](std::string_view piece) {
        file.Write(piece);
        size += static_cast<std::int64_t>(piece.size());
    });
    file.Flush();
    written.push_back({file.End(), size});
}

// The typed words get their line unless this run's own line still ends the
// file, or the results are complete and the file ends with exactly this
// line. Where the results are complete, the words may still be missing
// (antwoord.txt put in place after that save) or be another typing of the
// same sheet after a new start: at worst a visible duplicate there, never a
// second set of scores elsewhere. A line that merely looks the same (the
// previous participant's, with equal record and scores) is another sheet's.
void AppendTypedWords(AppendFile& answers, std::string_view answerLine, bool resultsComplete,
                      std::vector<SaveRun::Line>& written) {
    const auto line = [&](auto&& put) { put(answerLine); };
    if ((resultsComplete && LastLineIs(answers, answerLine, line)) ||
        StillEndsWithOwnLine(written, answers, line)) {
        return;
    }
    AppendLine(answers, line, written);
}

// The results line of the record's first recordBytes bytes goes to the
// table unless this run's own line still ends it. Returns whether a Ctrl-Z
// where a line begins ended the record's text.
bool AppendResultsLine(AppendFile& table, AppendFile& record, std::int64_t recordBytes,
                       std::string_view scoreFields, std::vector<SaveRun::Line>& written) {
    std::optional<bool> textEnded;
    const auto line = [&](auto&& put) {
        textEnded = PutResultsLine(record, recordBytes, scoreFields, put);
    };
    if (!StillEndsWithOwnLine(written, table, line)) {
        AppendLine(table, line, written);
    }
    // Either way the line has been made from the whole record at least once.
    return textEnded.value();
}

// The scores begin a line of their own in the record, unless a Ctrl-Z has
// ended its text: nothing after that is read, and they follow it directly.
// Notes in written where they now stand.
void AppendScores(AppendFile& record, std::string_view scoreLines, bool textEnded,
                  std::vector<SaveRun::Line>& written) {
    if (!textEnded) {
        record.Write(LineEndBefore(record));
    }
    record.Write(scoreLines);
    record.Flush();
    written.push_back({record.End(), static_cast<std::int64_t>(scoreLines.size())});
}

// Nothing is kept until every file has its lines on the disk and is still
// the file at its name: until then a failure rolls all of them back. The
// record is closed first, so that the table stays locked until the record
// has its scores and no other save can put its line between the two.
void KeepAndClose(AppendFile* answers, AppendFile& table, AppendFile& record) {
    if (answers != nullptr) {
        answers->CheckStillAtPath();
    }
    table.CheckStillAtPath();
    record.CheckStillAtPath();
    if (answers != nullptr) {
        answers->Keep();
    }
    table.Keep();
    record.Keep();
    record.Close();
    table.Close();
    if (answers != nullptr) {
        answers->Close();
    }
}

}  // namespace

void SaveResults(const ScoreSet& scores, const SheetWords& words, SaveRun& run,
                 const SheetFiles& files) {
    const std::string scoreFields = ScoreFields(scores);
    const std::string scoreLines = ScoreLines(scores);

    // The typed words are kept only where the lab has put the file; one
    // that is there but unusable fails the save before the results.
    std::optional<AppendFile> answers;
    if (NameExists(files.answerFile)) {
        answers.emplace(files.answerFile);
    }
    AppendFile table(files.resultsTable);
    // The record is read through the open that appends its scores: the
    // lines in the table and the scores are then one record's, and one put
    // in its place meanwhile fails the check of the names below.
    AppendFile record(files.participantRecord);

    const bool complete = ResultsComplete(record, table, scoreFields, scoreLines);
    // Scores this run appended and could not take back out (a second fault
    // as it tried) are this save's: its lines are the record's before them.
    const bool scoresThere =
        complete || StillEndsWithOwnLine(run.recordScores, record,
                                         [&](auto&& put) { put(std::string_view(scoreLines)); });
    const std::int64_t recordLines =
        record.SizeAtOpen() - (scoresThere ? static_cast<std::int64_t>(scoreLines.size()) : 0);
    if (answers) {
        AppendTypedWords(*answers, AnswerLineOf(record, recordLines, words, scores), complete,
                         run.answerLines);
        answers->Sync();
    }
    bool textEnded = false;
    if (!complete) {
        textEnded = AppendResultsLine(table, record, recordLines, scoreFields, run.resultsLines);
    }
    table.Sync();
    if (!scoresThere) {
        AppendScores(record, scoreLines, textEnded, run.recordScores);
    }
    record.Sync();

    KeepAndClose(answers ? &*answers : nullptr, table, record);
}

}  // namespace woordreeks
