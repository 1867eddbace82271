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
        if (facts.fields && scanner.WholeInHead() &&
            facts.fields->size() + scanner.Head().size() < MostCompared) {
            facts.fields->append(scanner.Head()).push_back(',');
        } else {
            facts.fields.reset();
        }
        // A CR alone at the end is a line end of the same kind as the others,
        // which the finding of a CR alone fixes too.
        lastLineEnded = scanner.EndedWithLineFeed() || scanner.HasLoneCr();
        lastHead = scanner.Head().substr(0, LineScanner::HeadSize);
    }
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
    // The scores are appended at the very end, right after the last byte.
    if (!lastLineEnded) {
        out.Add(FindingKind::RecordLastLineUnended, name, lineCount,
                {{"last", Shown(lastHead)}, {"lineBreakFix", LineBreakFix(out.Folder(), name)}});
    }
}

}  // namespace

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
