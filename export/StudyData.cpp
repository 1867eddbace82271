// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/StudyData.h"

#include "core/Answers.h"
#include "core/FieldCount.h"
#include "core/TestLayout.h"
#include "export/ExportTables.h"
#include "export/ReportMessages.h"
#include "export/TolerantScoring.h"
#include "export/Utf8Text.h"

#include <algorithm>
#include <map>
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

void StudyBuilder::AddResultsRow(ResultsRow row) {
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
    SheetRow sheet;
    sheet.resultsLine = row.line;
    sheet.record = Utf8FromWindows1252(row.recordHead);
    sheet.recordCut = row.recordCut;
    sheet.saved = row.scores;
    if (row.scores) {
        resultsKeys_.push_back({row.digest, study_.sheets.size()});
    }
    resultsFields_.push_back(row.fields);
    study_.sheets.push_back(std::move(sheet));
}

void StudyBuilder::AddAnswerSheet(std::int64_t line, const KeptSheet& sheet) {
    ++study_.answerSheets;
    const std::string& file = study_.answers.name;
    const WordGrid answers = FillAnswerGrid(sheet.typed);
    const WordGrid keys = KeyGridOf(sheet);
    const ScoreSet recomputed = ComputeScores(answers, keys);
    const ScoreSet tolerant = ComputeTolerantScores(answers, keys, study_.tolerance);

    for (int testLine = 1; testLine <= LineCount; ++testLine) {
        const int setSize = SetSizeTable[testLine];
        const auto size = static_cast<std::size_t>(setSize);
        for (const auto block : {std::size_t{0}, static_cast<std::size_t>(LineBlock[testLine])}) {
            ++study_.serial.trials[block][size];
        }
        for (int position = 1; position <= setSize; ++position) {
            const Word10& answer = answers.At(testLine, position);
            const Word10& key = keys.At(testLine, position);
            if (answer == key) {
                for (const auto block :
                     {std::size_t{0}, static_cast<std::size_t>(LineBlock[testLine])}) {
                    ++study_.serial.right[block][size][static_cast<std::size_t>(position)];
                }
            } else if (CountsAs(answer, key, study_.tolerance)) {
                ++study_.forgiven[{Utf8FromWindows1252(answer.view()),
                                   Utf8FromWindows1252(key.view())}];
            }
        }
    }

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

    AnswerEntry entry;
    entry.line = line;
    for (const std::string& recordLine : sheet.recordLines) {
        entry.resultsLine.Add(recordLine);
        entry.resultsLine.Add(",");
    }
    for (std::int32_t score : sheet.scores.InOrder()) {
        entry.resultsLine.Add(std::to_string(score));
        entry.resultsLine.Add(",");
    }
    // The record as the results line holds it, without the comma at its end.
    std::string record;
    for (std::size_t n = 0; n < sheet.recordLines.size(); ++n) {
        record += (n > 0 ? "," : "") + sheet.recordLines[n];
    }
    entry.row.answerLine = line;
    entry.row.recordCut = record.size() > RecordShown;
    entry.row.record = Utf8FromWindows1252(std::string_view(record).substr(0, RecordShown));
    entry.row.saved = sheet.scores;
    entry.row.recomputed = recomputed;
    entry.row.tolerant = tolerant;
    answers_.push_back(std::move(entry));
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

Study StudyBuilder::Finish() {
    // The usual field count, as woordreeks-check counts it.
    std::map<std::int64_t, std::int64_t> linesWithFields;
    for (const std::int64_t fields : resultsFields_) {
        ++linesWithFields[fields];
    }
    if (!resultsFields_.empty()) {
        const std::int64_t usual = UsualFieldCount(linesWithFields, resultsFields_.back());
        const std::int64_t others = linesWithFields[usual];
        for (std::size_t n = 0; n < resultsFields_.size(); ++n) {
            const std::int64_t fields = resultsFields_[n];
            if (fields != usual) {
                AddHealth(HealthKind::FieldCount, study_.results.name, study_.sheets[n].resultsLine,
                          [&] {
                              return FillText(TextOf(HealthKind::FieldCount).finding,
                                              {{"fields", std::to_string(fields)},
                                               {"others", std::to_string(others)},
                                               {"usual", std::to_string(usual)}});
                          });
            }
        }
    }

    // Each typed-words line takes the first results line not yet taken whose
    // text is the one its record and saved scores make: the keys in order,
    // each run of equal ones in the order of the file.
    std::sort(resultsKeys_.begin(), resultsKeys_.end());
    std::vector<bool> rowTaken(study_.sheets.size(), false);
    std::vector<bool> answerTaken(answers_.size(), false);
    for (std::size_t a = 0; a < answers_.size(); ++a) {
        auto key =
            std::lower_bound(resultsKeys_.begin(), resultsKeys_.end(), answers_[a].resultsLine,
                             [](const std::pair<TextDigest, std::size_t>& k, const TextDigest& d) {
                                 return k.first < d;
                             });
        for (; key != resultsKeys_.end() && key->first == answers_[a].resultsLine; ++key) {
            if (!rowTaken[key->second]) {
                SheetRow& sheet = study_.sheets[key->second];
                sheet.answerLine = answers_[a].row.answerLine;
                sheet.recomputed = answers_[a].row.recomputed;
                sheet.tolerant = answers_[a].row.tolerant;
                rowTaken[key->second] = true;
                answerTaken[a] = true;
                ++study_.matched;
                break;
            }
        }
    }

    if (study_.answers.present) {
        for (std::size_t n = 0; n < study_.sheets.size(); ++n) {
            if (!rowTaken[n] && study_.sheets[n].saved) {
                AddHealth(HealthKind::ResultsWithoutWords, study_.results.name,
                          study_.sheets[n].resultsLine, [&] {
                              return FillText(TextOf(HealthKind::ResultsWithoutWords).finding,
                                              {{"other", study_.answers.name}});
                          });
            }
        }
    }
    for (std::size_t a = 0; a < answers_.size(); ++a) {
        if (!answerTaken[a]) {
            AddHealth(HealthKind::WordsWithoutResults, study_.answers.name, answers_[a].line, [&] {
                return FillText(TextOf(HealthKind::WordsWithoutResults).finding,
                                {{"other", study_.results.name}});
            });
            study_.sheets.push_back(std::move(answers_[a].row));
        }
    }
    answers_.clear();
    resultsKeys_.clear();
    resultsFields_.clear();
    return std::move(study_);
}

}  // namespace woordreeks
