// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/StudyData.h"

#include "core/Answers.h"
#include "core/FieldCount.h"
#include "core/TestLayout.h"
#include "core/Windows1252.h"
#include "export/ExportTables.h"
#include "export/ReportMessages.h"
#include "export/TolerantScoring.h"

#include <algorithm>
#include <utility>

namespace woordreeks {
namespace {

std::string ScoresText(const ScoreSet& scores) {
    std::string text;
    for (std::int32_t score : scores.InOrder()) {
        text += (text.empty() ? "" : ", ") + std::to_string(score);
    }
    return text;
}

constexpr std::size_t FormulaShown = 20;

// Counts each line's trial and each right answer at its position, over the
// line's block and over all blocks; an answer that only the tolerance lets
// count as its key word goes into forgiven.
void CountPositions(const WordGrid& answers, const WordGrid& keys, int tolerance,
                    SerialPosition& serial, ForgivenPairs& forgiven) {
    for (int testLine = 1; testLine <= LineCount; ++testLine) {
        const int setSize = SetSizeTable[testLine];
        const auto size = static_cast<std::size_t>(setSize);
        for (const auto block : {std::size_t{0}, static_cast<std::size_t>(LineBlock[testLine])}) {
            ++serial.trials[block][size];
        }
        for (int position = 1; position <= setSize; ++position) {
            const Word10& answer = answers.At(testLine, position);
            const Word10& key = keys.At(testLine, position);
            if (answer == key) {
                for (const auto block :
                     {std::size_t{0}, static_cast<std::size_t>(LineBlock[testLine])}) {
                    ++serial.right[block][size][static_cast<std::size_t>(position)];
                }
            } else if (CountsAs(answer, key, tolerance)) {
                forgiven.Add(Utf8FromWindows1252(answer.view()), Utf8FromWindows1252(key.view()));
            }
        }
    }
}

// What the tolerant re-score changed of one sheet's scores.
void AddSpellingChange(const ScoreSet& recomputed, const ScoreSet& tolerant,
                       SpellingChange& spelling) {
    ++spelling.sheets;
    spelling.changed += tolerant != recomputed ? 1 : 0;
    const auto before = recomputed.InOrder();
    const auto after = tolerant.InOrder();
    for (std::size_t n = 0; n < ScoreCount; ++n) {
        const std::int64_t change = std::int64_t{after[n]} - before[n];
        spelling.raised[n] += change != 0 ? 1 : 0;
        spelling.rise[n] += change;
        spelling.largest[n] = std::max(spelling.largest[n], change);
    }
}

}  // namespace

void TextDigest::Add(std::string_view bytes) {
    std::uint64_t hash = hash_;
    for (const char byte : bytes) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 0x100000001b3u;
    }
    hash_ = hash;
    length_ += static_cast<std::int64_t>(bytes.size());
}

TextDigest ResultsLineOf(const KeptSheet& sheet) {
    TextDigest line;
    for (const std::string& recordLine : sheet.recordLines) {
        line.Add(recordLine);
        line.Add(",");
    }
    for (std::int32_t score : sheet.scores.InOrder()) {
        line.Add(std::to_string(score));
        line.Add(",");
    }
    return line;
}

AnswerRow AnswerRowOf(std::int64_t line, const KeptSheet& sheet, Rescore rescore, int tolerance) {
    AnswerRow row;
    row.line = line;
    row.resultsLine = ResultsLineOf(sheet);
    // The record as the results line holds it, without the comma at its end.
    std::size_t length = 0;
    for (std::size_t n = 0; n < sheet.recordLines.size(); ++n) {
        length += (n > 0 ? 1 : 0) + sheet.recordLines[n].size();
        if (row.record.size() <= RecordShown) {
            row.record += (n > 0 ? "," : "") + sheet.recordLines[n];
        }
    }
    row.recordCut = length > RecordShown;
    row.record.resize(std::min(row.record.size(), RecordShown));
    row.saved = sheet.scores;
    if (rescore != Rescore::None) {
        const WordGrid answers = FillAnswerGrid(sheet.typed);
        const WordGrid keys = KeyGridOf(sheet);
        row.recomputed = ComputeScores(answers, keys);
        if (rescore == Rescore::AlsoTolerant) {
            row.tolerant = ComputeTolerantScores(answers, keys, tolerance);
        }
    }
    return row;
}

SheetRow SheetRowOf(const ResultsRow& results, const AnswerRow* answer) {
    SheetRow sheet;
    sheet.resultsLine = results.line;
    sheet.record = Utf8FromWindows1252(results.recordHead);
    sheet.recordCut = results.recordCut;
    sheet.saved = results.scores;
    if (answer != nullptr) {
        sheet.answerLine = answer->line;
        sheet.recomputed = answer->recomputed;
        sheet.tolerant = answer->tolerant;
    }
    return sheet;
}

SheetRow SheetRowOf(const AnswerRow& answer) {
    SheetRow sheet;
    sheet.answerLine = answer.line;
    sheet.record = Utf8FromWindows1252(answer.record);
    sheet.recordCut = answer.recordCut;
    sheet.saved = answer.saved;
    sheet.recomputed = answer.recomputed;
    sheet.tolerant = answer.tolerant;
    return sheet;
}

void ForgivenPairs::Add(std::string answer, std::string key) {
    auto pair = std::make_pair(std::move(answer), std::move(key));
    if (const auto found = counts.find(pair); found != counts.end()) {
        ++found->second;
    } else if (counts.size() < MostForgivenPairs) {
        counts.emplace(std::move(pair), 1);
    } else {
        ++leftOut;
    }
}

StudyBuilder::StudyBuilder(FileFacts results, FileFacts answers, std::string version,
                           int tolerance) {
    study_.results = std::move(results);
    study_.answers = std::move(answers);
    study_.version = std::move(version);
    study_.tolerance = tolerance;
}

void StudyBuilder::AddHealth(HealthKind kind, const std::string& file, std::int64_t line,
                             const std::function<std::string()>& finding) {
    HealthList& list = study_.health[static_cast<std::size_t>(kind)];
    if (list.items.size() < MostListed) {
        list.items.push_back({file, line, finding()});
    }
    ++list.count;
}

void StudyBuilder::AddResultsRow(const ResultsRow& row) {
    ++study_.resultsLines;
    const std::string& file = study_.results.name;
    if (row.scores) {
        ++study_.resultsSheets;
        const auto scores = row.scores->InOrder();
        for (std::size_t n = 0; n < scores.size(); ++n) {
            study_.scores[n].Add(scores[n]);
        }
    } else {
        AddHealth(HealthKind::NotAResultsLine, file, row.line, [&] {
            return FillText(TextOf(HealthKind::NotAResultsLine).finding,
                            {{"fields", std::to_string(row.fields)}});
        });
    }
    if (lastResultsLine_ && row.digest.Length() > 0 && row.digest == *lastResultsLine_) {
        AddHealth(HealthKind::DoubledResultsLine, file, row.line, [&] {
            return FillText(TextOf(HealthKind::DoubledResultsLine).finding,
                            {{"previous", std::to_string(*lastResultsNumber_)}});
        });
    }
    lastResultsLine_ = row.digest;
    lastResultsNumber_ = row.line;
    for (const FormulaCell& cell : row.formulas) {
        AddHealth(HealthKind::FormulaCell, file, row.line, [&] {
            return FillText(
                TextOf(HealthKind::FormulaCell).finding,
                {{"field", std::to_string(cell.field)}, {"text", Utf8FromWindows1252(cell.head)}});
        });
    }
    ++linesWithFields_[row.fields];
    lastFields_ = row.fields;
}

void StudyBuilder::AddAnswerSheet(std::int64_t line, const KeptSheet& sheet) {
    ++study_.answerSheets;
    const std::string& file = study_.answers.name;
    const WordGrid answers = FillAnswerGrid(sheet.typed);
    const WordGrid keys = KeyGridOf(sheet);
    const ScoreSet recomputed = ComputeScores(answers, keys);
    const ScoreSet tolerant = ComputeTolerantScores(answers, keys, study_.tolerance);

    CountPositions(answers, keys, study_.tolerance, study_.serial, study_.forgiven);
    AddSpellingChange(recomputed, tolerant, study_.spelling);

    if (recomputed != sheet.scores) {
        AddHealth(HealthKind::ScoresDiffer, file, line, [&] {
            return FillText(
                TextOf(HealthKind::ScoresDiffer).finding,
                {{"saved", ScoresText(sheet.scores)}, {"recomputed", ScoresText(recomputed)}});
        });
    }
    if (lastSheet_ && *lastSheet_ == sheet) {
        AddHealth(HealthKind::DoubledAnswerLine, file, line, [&] {
            return FillText(TextOf(HealthKind::DoubledAnswerLine).finding,
                            {{"previous", std::to_string(lastSheetLine_)}});
        });
    }
    lastSheet_ = sheet;
    lastSheetLine_ = line;

    // The fields in the order the line holds them, for the formula cells.
    std::int64_t field = 0;
    std::size_t formulas = 0;
    const auto look = [&](std::string_view cell) {
        ++field;
        if (StartsLikeFormula(cell) && formulas++ < FormulasPerLine) {
            AddHealth(HealthKind::FormulaCell, file, line, [&] {
                return FillText(TextOf(HealthKind::FormulaCell).finding,
                                {{"field", std::to_string(field)},
                                 {"text", Utf8FromWindows1252(cell.substr(0, FormulaShown))}});
            });
        }
    };
    for (const std::string& recordLine : sheet.recordLines) {
        look(recordLine);
    }
    for (const std::string& keyWord : sheet.keyWords) {
        look(keyWord);
    }
    for (const std::string& typed : sheet.typed) {
        look(typed);
    }
}

void StudyBuilder::AddDamagedAnswerLine(std::int64_t line, std::string message) {
    ++study_.answerLinesLeftOut;
    AddHealth(HealthKind::DamagedAnswerLine, study_.answers.name, line, [&] {
        return FillText(TextOf(HealthKind::DamagedAnswerLine).finding,
                        {{"message", std::move(message)}});
    });
}

void StudyBuilder::SetBytesRead(std::int64_t results, std::int64_t answers) {
    study_.results.bytes = results;
    study_.answers.bytes = answers;
}

void StudyBuilder::AddPairedResultsRow(const ResultsRow& row, bool paired) {
    if (!usualFields_ && !linesWithFields_.empty()) {
        // The usual field count, as woordreeks-check counts it.
        usualFields_ = UsualFieldCount(linesWithFields_, lastFields_);
    }
    if (usualFields_ && row.fields != *usualFields_) {
        AddHealth(HealthKind::FieldCount, study_.results.name, row.line, [&] {
            return FillText(TextOf(HealthKind::FieldCount).finding,
                            {{"fields", std::to_string(row.fields)},
                             {"others", std::to_string(linesWithFields_[*usualFields_])},
                             {"usual", std::to_string(*usualFields_)}});
        });
    }
    if (paired) {
        ++study_.matched;
    } else if (row.scores && study_.answers.present) {
        AddHealth(HealthKind::ResultsWithoutWords, study_.results.name, row.line, [&] {
            return FillText(TextOf(HealthKind::ResultsWithoutWords).finding,
                            {{"other", study_.answers.name}});
        });
    }
}

void StudyBuilder::AddAnswerWithoutResults(std::int64_t line) {
    AddHealth(HealthKind::WordsWithoutResults, study_.answers.name, line, [&] {
        return FillText(TextOf(HealthKind::WordsWithoutResults).finding,
                        {{"other", study_.results.name}});
    });
}

Study StudyBuilder::Finish() {
    return std::move(study_);
}

}  // namespace woordreeks
