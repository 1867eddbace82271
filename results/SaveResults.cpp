#include "results/SaveResults.h"

#include "platform/ByteSource.h"
#include "platform/File.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace woordreeks {
namespace {

constexpr char LF = '\n';
constexpr char CR = '\r';
constexpr int CtrlZ = 0x1A;

// A hash of a line and its length: enough to tell a retried line from a
// changed one without keeping a line of any size in memory. It takes eight
// bytes at a time, and gives the same digest however the bytes are split
// across calls.
class LineDigester {
  public:
    void Add(std::string_view bytes) {
        length_ += bytes.size();
        while (!bytes.empty()) {
            std::size_t room = sizeof(pending_) - pendingCount_;
            if (pendingCount_ == 0 && bytes.size() >= sizeof(pending_)) {
                std::uint64_t word;
                std::memcpy(&word, bytes.data(), sizeof(word));
                Mix(word);
                bytes.remove_prefix(sizeof(word));
                continue;
            }
            std::size_t take = std::min(room, bytes.size());
            std::memcpy(pending_ + pendingCount_, bytes.data(), take);
            pendingCount_ += take;
            bytes.remove_prefix(take);
            if (pendingCount_ == sizeof(pending_)) {
                std::uint64_t word;
                std::memcpy(&word, pending_, sizeof(word));
                Mix(word);
                pendingCount_ = 0;
            }
        }
    }

    LineDigest Digest() const {
        std::uint64_t last = 0;
        std::memcpy(&last, pending_, pendingCount_);
        std::uint64_t h = hash_;
        h = Step(h, last);
        h = Step(h, length_);
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDULL;
        h ^= h >> 33;
        return {length_, h};
    }

  private:
    static std::uint64_t Step(std::uint64_t h, std::uint64_t word) {
        h ^= word * 0x9E3779B97F4A7C15ULL;
        h = (h << 31) | (h >> 33);
        return h * 0xC2B2AE3D27D4EB4FULL;
    }
    void Mix(std::uint64_t word) { hash_ = Step(hash_, word); }

    std::uint64_t hash_ = 0x243F6A8885A308D3ULL;
    std::uint64_t length_ = 0;
    char pending_[8] = {};
    std::size_t pendingCount_ = 0;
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
    // Each buffered run is turned into fields in one pass: an LF becomes the
    // comma after its line and every CR goes. Per-line calls would cost more
    // than the copy itself on a file of short lines.
    std::string fields(BufferedReader::BlockSize, '\0');
    bool atLineStart = true;
    for (std::string_view run; !(run = bytes.Available()).empty();) {
        char* out = fields.data();
        std::size_t used = 0;
        bool ended = false;
        for (; used < run.size(); ++used) {
            char byte = run[used];
            if (atLineStart && byte == CtrlZ) {
                ended = true;
                break;
            }
            atLineStart = byte == LF;
            if (byte == LF) {
                *out++ = ',';
            } else if (byte != CR) {
                *out++ = byte;
            }
        }
        sink.Put({fields.data(), static_cast<std::size_t>(out - fields.data())});
        if (ended) {
            return;
        }
        bytes.Skip(used);
    }
    if (!atLineStart) {
        sink.Put(",");  // the last line had no LF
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
    if (!memory.completedLines.empty()) {
        LineDigester digest;
        FieldSink digestOnly{nullptr, digest};
        CopyParticipantLines(record, digestOnly);
        digest.Add(scoreFields);
        alreadyInTable = std::find(memory.completedLines.begin(), memory.completedLines.end(),
                                   digest.Digest()) != memory.completedLines.end();
        record.Rewind();
    }

    if (!alreadyInTable) {
        LineDigester digest;
        FieldSink both{&table, digest};
        CopyParticipantLines(record, both);
        both.Put(scoreFields);
        table.Commit();
        memory.completedLines.push_back(digest.Digest());
    } else {
        table.Commit();
    }
    record.Close();

    AppendFile recordAppend(paths.participantRecord);
    recordAppend.Write(ScoreLines(scores));
    recordAppend.Commit();
    memory.completedLines.clear();
}

}  // namespace woordreeks
