// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/FileChecks.h"

#include "check/FileInspection.h"
#include "check/LineScanner.h"
#include "check/ShownBytes.h"
#include "check/SystemFixes.h"
#include "core/Scoring.h"
#include "core/TestLayout.h"
#include "core/TextLines.h"
#include "platform/ByteSource.h"
#include "platform/Inspection.h"
#include "platform/IoError.h"

#include <array>
#include <deque>
#include <string>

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
        if (text.empty() || text.size() > 2 ||
            text.find_first_not_of("0123456789") != std::string::npos) {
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

// The findings of what the record's lines would put in the results line, and
// in the record itself once the scores follow them.
void CheckLines(BufferedReader& bytes, RecordFacts& facts, Findings& out) {
    const std::string& name = ParticipantRecordFile().name;
    LineScanner scanner(bytes, CtrlZRule::EndsFile, MostCompared);
    CappedFindings commas(out, name, FindingKind::RecordCommaMore);
    CappedFindings nuls(out, name, FindingKind::RecordNulByteMore);
    CappedFindings loneCrs(out, name, FindingKind::RecordLoneCrMore);
    std::deque<RecordLine> lastLines;  // the last six that are not empty
    std::deque<std::string> tail;      // the last six
    std::int64_t lineCount = 0;
    bool lastLineEnded = true;
    std::string lastHead;
    facts.fields.emplace();
    while (scanner.Next()) {
        lineCount = scanner.Number();
        if (lineCount == 1 && StartsAsUtf16(scanner.Head())) {
            facts.wrong = true;
            facts.fields.reset();
            out.Add(FindingKind::RecordUtf16, name, NoLine,
                    {{"recodeFix", RecodeRecordFix(out.Folder())}});
            return;
        }
        facts.nextFields += scanner.Commas() + 1;
        if (scanner.Commas() > 0 && commas.ListNext()) {
            commas.Add(FindingKind::RecordComma, scanner.Number(), {{"commas", scanner.Commas()}});
        }
        if (scanner.HasNul() && nuls.ListNext()) {
            nuls.Add(FindingKind::RecordNulByte, scanner.Number(), {});
        }
        // Lines glued together are not the record as meant: how many fields
        // they make says nothing.
        facts.wrong = facts.wrong || scanner.HasLoneCr();
        if (scanner.HasLoneCr() && loneCrs.ListNext()) {
            constexpr std::size_t MostShown = 40;
            loneCrs.Add(FindingKind::RecordLoneCr, scanner.Number(),
                        {{"joined", Shown(scanner.Head().substr(0, MostShown))}});
        }
        if (scanner.Length() > 0) {
            lastLines.push_back({std::string(scanner.Head()), scanner.Number()});
            if (lastLines.size() > ScoreCount) {
                lastLines.pop_front();
            }
        }
        tail.emplace_back(scanner.Head());
        if (tail.size() > ScoreCount) {
            tail.pop_front();
        }
        if (facts.fields && scanner.WholeInHead() &&
            facts.fields->size() + scanner.Head().size() < MostCompared) {
            facts.fields->append(scanner.Head()).push_back(',');
        } else {
            facts.fields.reset();
        }
        // Lines that end in a CR alone are one line, whose own finding says
        // more than that it ends in one too.
        lastLineEnded = scanner.EndedWithLineFeed() || scanner.HasLoneCr();
        lastHead = scanner.Head().substr(0, LineScanner::HeadSize);
    }
    facts.tail.assign(tail.begin(), tail.end());
    facts.tailStart = lineCount - static_cast<std::int64_t>(tail.size()) + 1;
    commas.Close();
    nuls.Close();
    loneCrs.Close();
    facts.nextFields += ScoreCount;
    if (lastLines.empty()) {
        facts.wrong = true;
        out.Add(FindingKind::RecordEmpty, name, NoLine, {{"lines", lineCount}});
    } else if (lastLines.size() == ScoreCount && LookLikeScores(lastLines)) {
        facts.wrong = true;
        std::string scores;
        for (const RecordLine& line : lastLines) {
            scores += (scores.empty() ? "" : ", ") + line.head;
        }
        out.Add(FindingKind::RecordAlreadySaved, name, lastLines.front().number,
                {{"scores", scores}});
    }
    // The save starts a new line after it: a note, once the table has told
    // whether it is the start of the scores of a save that stopped.
    if (!lastLineEnded) {
        facts.unendedLine = lineCount;
        facts.unendedHead = lastHead;
    }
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
            digits = digits && !tail[i].empty() &&
                     tail[i].find_first_not_of("0123456789") == std::string::npos;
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

std::optional<std::array<std::string_view, ScoreCount>> ScoresAfter(std::string_view line,
                                                                    std::string_view fields) {
    if (!line.starts_with(fields)) {
        return std::nullopt;
    }
    line.remove_prefix(fields.size());
    std::array<std::string_view, ScoreCount> scores;
    for (std::string_view& score : scores) {
        const std::size_t comma = line.find(',');
        if (comma == 0 || comma == std::string_view::npos ||
            line.substr(0, comma).find_first_not_of("0123456789") != std::string_view::npos) {
            return std::nullopt;
        }
        score = line.substr(0, comma);
        line.remove_prefix(comma + 1);
    }
    if (!line.empty()) {
        return std::nullopt;
    }
    return scores;
}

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
