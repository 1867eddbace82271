#include "SaveResults.h"

#include "ByteSource.h"
#include "File.h"

#include <algorithm>
#include <string_view>

namespace woordreeks {
namespace {

constexpr char LF = '\n';
constexpr char CR = '\r';
constexpr int CtrlZ = 0x1A;

// FNV-1a over the bytes of a line, with its length: enough to tell a retried
// line from a changed one without keeping a line of any size in memory.
class LineDigester {
  public:
    void Add(std::string_view bytes) {
        for (char byte : bytes) {
            hash_ = (hash_ ^ static_cast<unsigned char>(byte)) * 0x100000001B3ULL;
        }
        length_ += bytes.size();
    }
    LineDigest Digest() const { return {length_, hash_}; }

  private:
    std::uint64_t hash_ = 0xCBF29CE484222325ULL;
    std::uint64_t length_ = 0;
};

// Where the participant's fields go: the results table, the digest, or both.
struct FieldSink {
    AppendFile* table;  // null while only digesting
    LineDigester& digest;

    void Put(std::string_view bytes) {
        digest.Add(bytes);
        if (table != nullptr) {
            table->Write(bytes);
        }
    }
};

// Streams every line of the participant record file into sink, each followed
// by a comma. A line ends at LF or at the end of the file; no CR is ever part
// of a line; a Ctrl-Z where a line begins ends the reading. Lines of any
// length pass through in buffer-sized runs.
void CopyParticipantLines(ByteSource& record, FieldSink& sink) {
    BufferedReader bytes(record);
    for (;;) {
        int first = bytes.Peek();
        if (first < 0 || first == CtrlZ) {
            return;
        }
        bool lineEnded = false;
        while (!lineEnded) {
            std::string_view run = bytes.Available();
            if (run.empty()) {
                break;  // the last line had no LF
            }
            std::size_t stop = std::min(run.find(LF), run.find(CR));
            if (stop == std::string_view::npos) {
                sink.Put(run);
                bytes.Skip(run.size());
                continue;
            }
            sink.Put(run.substr(0, stop));
            bytes.Skip(stop + 1);
            lineEnded = run[stop] == LF;
        }
        sink.Put(",");
    }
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

}  // namespace

void SaveResults(const ScoreSet& scores, SaveMemory& memory, const ResultPaths& paths) {
    const std::string scoreFields = ScoreFields(scores);

    AppendFile table(paths.resultsTable);
    ReadFile record(paths.participantRecord);

    // A retry after the participant record file failed: the line already in
    // the table must not be written twice. Only an identical line is skipped;
    // changed answers give a line of their own.
    bool alreadyInTable = false;
    if (memory.completedLine) {
        LineDigester digest;
        FieldSink digestOnly{nullptr, digest};
        CopyParticipantLines(record, digestOnly);
        digest.Add(scoreFields);
        alreadyInTable = digest.Digest() == *memory.completedLine;
        record.Rewind();
    }

    if (!alreadyInTable) {
        LineDigester digest;
        FieldSink both{&table, digest};
        CopyParticipantLines(record, both);
        both.Put(scoreFields);
        table.Commit();
        memory.completedLine = digest.Digest();
    } else {
        table.Commit();
    }
    record.Close();

    AppendFile recordAppend(paths.participantRecord);
    recordAppend.Write(ScoreLines(scores));
    recordAppend.Commit();
    memory.completedLine.reset();
}

}  // namespace woordreeks
