// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/StudyData.h"

#include "core/Answers.h"
#include "core/TestLayout.h"
#include "export/ReportMessages.h"
#include "export/TolerantScoring.h"
#include "export/Utf8Text.h"

#include <deque>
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

bool LooksLikeFormula(std::string_view cell) {
    if (cell.empty() || (cell[0] != '=' && cell[0] != '+' && cell[0] != '-' && cell[0] != '@')) {
        return false;
    }
    if (cell[0] == '=' || cell[0] == '@') {
        return true;
    }
    const std::string_view rest = cell.substr(1);
    return rest.empty() || rest.find_first_not_of("0123456789.") != std::string_view::npos;
}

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
                             std::string finding) {
    HealthList& list = study_.health[static_cast<std::size_t>(kind)];
    if (list.items.size() < MostListed) {
        list.items.push_back({file, line, std::move(finding)});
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
        AddHealth(HealthKind::NotAResultsLine, file, row.line,
                  FillText(TextOf(HealthKind::NotAResultsLine).finding,
                           {{"fields", std::to_string(row.fields)}}));
    }
    if (lastResultsLine_ && row.digest.Length() > 0 && row.digest == *lastResultsLine_) {
        AddHealth(HealthKind::DoubledResultsLine, file, row.line,
                  FillText(TextOf(HealthKind::DoubledResultsLine).finding,
                           {{"previous", std::to_string(*lastResultsNumber_)}}));
    }
    lastResultsLine_ = row.digest;
    lastResultsNumber_ = row.line;
    for (const FormulaCell& cell : row.formulas) {
        AddHealth(HealthKind::FormulaCell, file, row.line,
                  FillText(TextOf(HealthKind::FormulaCell).finding,
                           {{"field", std::to_string(cell.field)},
                            {"text", Utf8FromWindows1252(cell.head)}}));
    }
    row.formulas.clear();
    rows_.push_back(std::move(row));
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
        AddHealth(HealthKind::ScoresDiffer, file, line,
                  FillText(TextOf(HealthKind::ScoresDiffer).finding,
                           {{"saved", ScoresText(sheet.scores)},
                            {"recomputed", ScoresText(recomputed)}}));
    }
    if (lastSheet_ && *lastSheet_ == sheet) {
        AddHealth(HealthKind::DoubledAnswerLine, file, line,
                  FillText(TextOf(HealthKind::DoubledAnswerLine).finding,
                           {{"previous", std::to_string(lastSheetLine_)}}));
    }
    lastSheet_ = sheet;
    lastSheetLine_ = line;

    // The fields in the order the line holds them, for the formula cells.
    std::int64_t field = 0;
    std::size_t formulas = 0;
    const auto look = [&](std::string_view cell) {
        ++field;
        if (LooksLikeFormula(cell) && formulas++ < FormulasPerLine) {
            AddHealth(HealthKind::FormulaCell, file, line,
                      FillText(TextOf(HealthKind::FormulaCell).finding,
                               {{"field", std::to_string(field)},
                                {"text", Utf8FromWindows1252(cell.substr(0, FormulaShown))}}));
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
    AddHealth(
        HealthKind::DamagedAnswerLine, study_.answers.name, line,
        FillText(TextOf(HealthKind::DamagedAnswerLine).finding, {{"message", std::move(message)}}));
}

void StudyBuilder::SetBytesRead(std::int64_t results, std::int64_t answers) {
    study_.results.bytes = results;
    study_.answers.bytes = answers;
}

Study StudyBuilder::Finish() {
    // The usual field count: the one most lines have; on a tie the latest
    // line's, as woordreeks-check counts it.
    std::map<std::int64_t, std::int64_t> linesWithFields;
    for (const ResultsRow& row : rows_) {
        ++linesWithFields[row.fields];
    }
    if (!rows_.empty()) {
        std::int64_t usual = rows_.back().fields;
        for (const auto& [fields, count] : linesWithFields) {
            if (count > linesWithFields[usual]) {
                usual = fields;
            }
        }
        for (const ResultsRow& row : rows_) {
            if (row.fields != usual) {
                AddHealth(HealthKind::FieldCount, study_.results.name, row.line,
                          FillText(TextOf(HealthKind::FieldCount).finding,
                                   {{"fields", std::to_string(row.fields)},
                                    {"others", std::to_string(linesWithFields[usual])},
                                    {"usual", std::to_string(usual)}}));
            }
        }
    }

    // Each typed-words line takes the first results line not yet taken whose
    // text is the one its record and saved scores make.
    std::map<TextDigest, std::deque<std::size_t>> unmatched;
    for (std::size_t n = 0; n < rows_.size(); ++n) {
        if (rows_[n].scores) {
            unmatched[rows_[n].digest].push_back(n);
        }
    }
    std::vector<std::optional<std::size_t>> partner(rows_.size());
    std::vector<bool> taken(answers_.size(), false);
    for (std::size_t a = 0; a < answers_.size(); ++a) {
        const auto found = unmatched.find(answers_[a].resultsLine);
        if (found != unmatched.end() && !found->second.empty()) {
            partner[found->second.front()] = a;
            found->second.pop_front();
            taken[a] = true;
            ++study_.matched;
        }
    }

    const bool words = study_.answers.present;
    for (std::size_t n = 0; n < rows_.size(); ++n) {
        const ResultsRow& row = rows_[n];
        SheetRow sheet;
        if (partner[n]) {
            sheet = answers_[*partner[n]].row;
        } else if (words && row.scores) {
            AddHealth(HealthKind::ResultsWithoutWords, study_.results.name, row.line,
                      FillText(TextOf(HealthKind::ResultsWithoutWords).finding,
                               {{"other", study_.answers.name}}));
        }
        sheet.resultsLine = row.line;
        sheet.record = Utf8FromWindows1252(row.recordHead);
        sheet.recordCut = row.recordCut;
        sheet.saved = row.scores;
        study_.sheets.push_back(std::move(sheet));
    }
    for (std::size_t a = 0; a < answers_.size(); ++a) {
        if (!taken[a]) {
            AddHealth(HealthKind::WordsWithoutResults, study_.answers.name, answers_[a].line,
                      FillText(TextOf(HealthKind::WordsWithoutResults).finding,
                               {{"other", study_.results.name}}));
            study_.sheets.push_back(answers_[a].row);
        }
    }
    rows_.clear();
    answers_.clear();
    return std::move(study_);
}

}  // namespace woordreeks
