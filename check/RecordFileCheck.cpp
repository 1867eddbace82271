// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/FileChecks.h"

#include "check/FileInspection.h"
#include "check/LineScanner.h"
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

// The findings of what the record's lines would put in the results line.
void CheckLines(BufferedReader& bytes, RecordFacts& facts, Findings& out) {
    const std::string& name = ParticipantRecordFile().name;
    LineScanner scanner(bytes, CtrlZRule::EndsFile);
    CappedFindings commas(out, name, FindingKind::RecordCommaMore);
    std::deque<RecordLine> lastLines;  // the last six that are not empty
    std::int64_t lineCount = 0;
    while (scanner.Next()) {
        lineCount = scanner.Number();
        facts.nextFields += scanner.Commas() + 1;
        if (scanner.Commas() > 0 && commas.ListNext()) {
            commas.Add(FindingKind::RecordComma, scanner.Number(), {{"commas", scanner.Commas()}});
        }
        if (scanner.Length() > 0) {
            lastLines.push_back({std::string(scanner.Head()), scanner.Number()});
            if (lastLines.size() > ScoreCount) {
                lastLines.pop_front();
            }
        }
    }
    commas.Close();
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
        {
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
