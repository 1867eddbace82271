// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/FileChecks.h"

#include "check/FileInspection.h"
#include "check/LineScanner.h"
#include "check/ShownBytes.h"
#include "check/SystemFixes.h"
#include "core/ResultsLine.h"
#include "core/Scoring.h"
#include "core/TestLayout.h"
#include "core/TextLines.h"
#include "platform/ByteSource.h"
#include "platform/Inspection.h"
#include "platform/IoError.h"

#include <array>
#include <deque>
#include <string>
#include <string_view>

namespace woordreeks {
namespace {

// The most each score can be: the first three count all 60 words, the block
// scores the 20 of their block.
constexpr std::array<long, ScoreCount> HighestScore = {
    KeyWordCount, KeyWordCount, KeyWordCount, KeyWordCount / 3, KeyWordCount / 3, KeyWordCount / 3};

// A line of the record that is not empty, and its number.
struct RecordLine {
    std::string head;
    std::int64_t number = 0;
};

// Whether six record lines could be the six scores of a save: whole numbers
// in the ranges of the scores, whose last three add up to the third.
bool LookLikeScores(const std::deque<RecordLine>& lines) {
    std::array<long, ScoreCount> score{};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& text = lines[i].head;
        if (text.size() > 2 || !IsScoreText(text)) {
            return false;
        }
        score[i] = std::stol(text);
        if (score[i] > HighestScore[i]) {
            return false;
        }
    }
    return score[3] + score[4] + score[5] == score[2];
}

// The most a participant record may hold. A real one is a few lines of a few
// dozen bytes: this is thousands of times that, and still a line that the
// save copies in a moment and writes to the table in one piece.
constexpr std::int64_t MostRecordBytes = 1024 * 1024;

// The two orders of UTF-16 as Notepad's "Unicode" begins them.
bool StartsAsUtf16(std::string_view text) {
    return text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF");
}

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Whether anything but line ends, blanks and Ctrl-Zs follows in bytes: what
// a Ctrl-Z that ended the record's text leaves unread.
bool TextFollows(BufferedReader& bytes) {
    for (int byte; (byte = bytes.Next()) >= 0;) {
        if (byte != '\r' && byte != '\n' && byte != ' ' && byte != CtrlZ) {
            return true;
        }
    }
    return false;
}

// The findings of what the record's lines would put in the results line, and
// in the record itself once the scores follow them, line by line.
class RecordLineChecks {
  public:
    RecordLineChecks(RecordFacts& facts, Findings& out)
        : facts_(facts),
          out_(out),
          commas_(out, Name(), FindingKind::RecordCommaMore),
          nuls_(out, Name(), FindingKind::RecordNulByteMore),
          loneCrs_(out, Name(), FindingKind::RecordLoneCrMore),
          ctrlZs_(out, Name(), FindingKind::RecordCtrlZInLineMore) {
        facts_.fields.emplace();
    }

    // Takes the next line; false for a record the check reads no further.
    bool Take(const LineScanner& line);

    // Once the lines are read: bytes stand where the splitter stopped.
    void Finish(const LineScanner& scanner, BufferedReader& bytes);

  private:
    static const std::string& Name() { return ParticipantRecordFile().name; }
    void TakeLineBytes(const LineScanner& line);
    void TakeText(const LineScanner& line, std::string_view text);

    RecordFacts& facts_;
    Findings& out_;
    CappedFindings commas_;
    CappedFindings nuls_;
    CappedFindings loneCrs_;
    CappedFindings ctrlZs_;
    std::deque<RecordLine> lastLines_;  // the last six that are not empty
    std::deque<std::string> tail_;      // the last six
    std::int64_t lineCount_ = 0;
    bool lastLineEnded_ = true;
    std::string lastHead_;
};

bool RecordLineChecks::Take(const LineScanner& line) {
    lineCount_ = line.Number();
    std::string_view text = line.Head();
    if (lineCount_ == 1 && StartsAsUtf16(text)) {
        facts_.wrong = true;
        facts_.fields.reset();
        out_.Add(FindingKind::RecordUtf16, Name(), NoLine,
                 {{"recodeFix", RecodeFix(out_.Folder(), Name(), "UTF-16")}});
        return false;
    }
    if (lineCount_ == 1 && text.starts_with(ByteOrderMark)) {
        constexpr std::size_t MostShown = 20;
        out_.Add(FindingKind::RecordByteOrderMark, Name(), 1,
                 {{"shown", Shown(text.substr(0, MostShown))},
                  {"recodeFix", RecodeFix(out_.Folder(), Name(), "UTF-8")}});
        // The checks that follow see the line as it will be without it.
        text.remove_prefix(ByteOrderMark.size());
    }
    TakeLineBytes(line);
    TakeText(line, text);
    return true;
}

void RecordLineChecks::TakeLineBytes(const LineScanner& line) {
    facts_.nextFields += line.Commas() + 1;
    if (line.Commas() > 0 && commas_.ListNext()) {
        commas_.Add(FindingKind::RecordComma, line.Number(), {{"commas", line.Commas()}});
    }
    if (line.HasNul() && nuls_.ListNext()) {
        nuls_.Add(FindingKind::RecordNulByte, line.Number(), {});
    }
    if (line.HasCtrlZ() && ctrlZs_.ListNext()) {
        ctrlZs_.Add(FindingKind::RecordCtrlZInLine, line.Number(), {});
    }
    // Lines glued together are not the record as meant: how many fields
    // they make says nothing.
    facts_.wrong = facts_.wrong || line.HasLoneCr();
    if (line.HasLoneCr() && loneCrs_.ListNext()) {
        constexpr std::size_t MostShown = 40;
        loneCrs_.Add(FindingKind::RecordLoneCr, line.Number(),
                     {{"joined", Shown(line.Head().substr(0, MostShown))}});
    }
    // What the save copies, a byte-order mark and all.
    if (facts_.fields && line.WholeInHead() &&
        facts_.fields->size() + line.Head().size() < MostCompared) {
        AppendRecordField(*facts_.fields, line.Head());
    } else {
        facts_.fields.reset();
    }
    // Lines that end in a CR alone are one line, whose own finding says
    // more than that it ends in one too.
    lastLineEnded_ = line.EndedWithLineFeed() || line.HasLoneCr();
    lastHead_ = line.Head().substr(0, LineScanner::HeadSize);
}

void RecordLineChecks::TakeText(const LineScanner& line, std::string_view text) {
    if (!text.empty()) {
        lastLines_.push_back({std::string(text), line.Number()});
        if (lastLines_.size() > ScoreCount) {
            lastLines_.pop_front();
        }
    }
    tail_.emplace_back(line.Head());  // as the fields hold it
    if (tail_.size() > ScoreCount) {
        tail_.pop_front();
    }
}

void RecordLineChecks::Finish(const LineScanner& scanner, BufferedReader& bytes) {
    facts_.tail.assign(tail_.begin(), tail_.end());
    facts_.tailStart = lineCount_ - static_cast<std::int64_t>(tail_.size()) + 1;
    commas_.Close();
    nuls_.Close();
    ctrlZs_.Close();
    loneCrs_.Close();
    if (scanner.EndedAtCtrlZ()) {
        bytes.Next();  // the Ctrl-Z itself
        out_.Add(FindingKind::RecordCtrlZEndsText, Name(), lineCount_ + 1,
                 {{"more", TextFollows(bytes)}});
    }
    facts_.nextFields += ScoreCount;
    if (lastLines_.empty()) {
        facts_.wrong = true;
        out_.Add(FindingKind::RecordEmpty, Name(), NoLine, {{"lines", lineCount_}});
    } else if (lastLines_.size() == ScoreCount && LookLikeScores(lastLines_)) {
        facts_.wrong = true;
        std::string scores;
        for (const RecordLine& line : lastLines_) {
            scores += (scores.empty() ? "" : ", ") + line.head;
        }
        out_.Add(FindingKind::RecordAlreadySaved, Name(), lastLines_.front().number,
                 {{"scores", scores}});
    }
    // The save starts a new line after it: a note, once the table has told
    // whether it is the start of the scores of a save that stopped.
    if (!lastLineEnded_) {
        facts_.unendedLine = lineCount_;
        facts_.unendedHead = lastHead_;
    }
}

void CheckLines(BufferedReader& bytes, RecordFacts& facts, Findings& out) {
    LineScanner scanner(bytes, CtrlZRule::EndsFile, MostCompared);
    RecordLineChecks checks(facts, out);
    while (scanner.Next()) {
        if (!checks.Take(scanner)) {
            return;
        }
    }
    checks.Finish(scanner, bytes);
}

// How many lines at the end of the record are the first of the scores that
// tableLine holds after the lines before them: the part of its scores that a
// save which stopped part way wrote to the record, the last one perhaps cut
// inside its digits. 0 when they are not.
int PartScoreLines(const RecordFacts& record, std::string_view tableLine) {
    const std::string& fields = *record.fields;
    const std::vector<std::string>& tail = record.tail;
    for (std::size_t count = tail.size(); count >= 1; --count) {
        const std::size_t first = tail.size() - count;
        std::size_t cut = 0;
        bool digits = true;
        for (std::size_t i = first; i < tail.size(); ++i) {
            cut += tail[i].size() + 1;
            digits = digits && IsScoreText(tail[i]);
        }
        if (!digits || cut > fields.size()) {
            continue;
        }
        const auto scores =
            ScoresAfter(tableLine, std::string_view(fields).substr(0, fields.size() - cut));
        if (!scores) {
            continue;
        }
        bool match = true;
        for (std::size_t i = first; i < tail.size(); ++i) {
            const std::string_view score = (*scores)[i - first];
            const bool last = i + 1 == tail.size();
            match = match && (tail[i] == score ||
                              (last && record.unendedLine && score.starts_with(tail[i])));
        }
        if (match) {
            return static_cast<int>(count);
        }
    }
    return 0;
}

}  // namespace

void CheckRecordAgainstTable(RecordFacts& record, const TableFacts& table, Findings& out) {
    if (!record.read) {
        return;
    }
    const std::string& name = ParticipantRecordFile().name;
    if (!record.wrong && record.fields && table.lastLine) {
        if (const int count = PartScoreLines(record, *table.lastLine); count > 0) {
            record.wrong = true;
            std::string scores;
            for (std::size_t i = record.tail.size() - static_cast<std::size_t>(count);
                 i < record.tail.size(); ++i) {
                scores += (scores.empty() ? "" : ", ") + record.tail[i];
            }
            out.Add(FindingKind::RecordEndsWithPartScores, name,
                    record.tailStart + static_cast<std::int64_t>(record.tail.size()) - count,
                    {{"count", count}, {"scores", scores}, {"tableLine", table.lastLineNumber}});
            return;
        }
    }
    if (!record.wrong && table.usualFields && record.nextFields != *table.usualFields) {
        out.Add(FindingKind::RecordFieldCount, name, NoLine,
                {{"fields", record.nextFields}, {"usual", *table.usualFields}});
    }
    if (record.unendedLine) {
        out.Add(FindingKind::RecordLastLineUnended, name, *record.unendedLine,
                {{"last", Shown(record.unendedHead)}});
    }
}

RecordFacts CheckRecordFile(const std::string& folder, Findings& out) {
    RecordFacts facts;
    const CheckedFile& recordFile = ParticipantRecordFile();
    auto file = OpenForInspection(folder, recordFile, out);
    if (!file) {
        return facts;
    }
    try {
        if (file->Size() > MostRecordBytes) {
            // Not read at all: a file of gigabytes would hold up the check.
            facts.wrong = true;
            out.Add(FindingKind::RecordTooLarge, recordFile.name, NoLine,
                    {{"size", file->Size()}, {"most", MostRecordBytes}});
        } else {
            BufferedReader bytes(*file);
            CheckLines(bytes, facts, out);
        }
        facts.read = true;
        CheckAppendable(folder, recordFile, *file, out);
    } catch (const IoError& error) {
        AddReadFailed(recordFile, error, out);
        facts.read = false;
    }
    return facts;
}

}  // namespace woordreeks
