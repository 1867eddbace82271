// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ExportTables.h"

#include "core/AnswerFile.h"
#include "core/Answers.h"
#include "core/CsvRecords.h"
#include "core/Scoring.h"
#include "core/TestLayout.h"
#include "export/EditDistance.h"
#include "export/ExportMessages.h"
#include "export/TolerantScoring.h"
#include "export/Utf8Text.h"

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

namespace woordreeks {
namespace {

// A sheet as the tables need it: what the line holds and what the program's
// own scoring makes of it.
struct ScoredSheet {
    int sourceLine;
    KeptSheet kept;
    WordGrid answerGrid;
    WordGrid keyGrid;
    ScoreSet recomputed;
    CreditedBoxes credited;
};

// One row, its fields joined as they are added.
class Row {
  public:
    Row& Add(std::string_view utf8) {
        if (fields_ > 0) {
            text_ += ',';
        }
        ++fields_;
        AppendCsvField(text_, utf8);
        return *this;
    }
    Row& Add(int number) { return Add(std::to_string(number)); }
    // A field of Windows-1252 bytes, written as UTF-8.
    Row& AddBytes(std::string_view bytes) { return Add(Utf8FromWindows1252(bytes)); }

    std::string Done() { return text_ + "\r\n"; }

  private:
    std::string text_;
    int fields_ = 0;
};

void AddRecordFields(Row& row, const ScoredSheet& sheet, std::size_t recordColumns) {
    row.Add(sheet.sourceLine);
    for (std::size_t n = 0; n < recordColumns; ++n) {
        row.AddBytes(n < sheet.kept.recordLines.size() ? sheet.kept.recordLines[n] : "");
    }
}

void AddRecordHeader(Row& row, std::size_t recordColumns) {
    row.Add("source_line");
    for (std::size_t n = 1; n <= recordColumns; ++n) {
        row.Add("record_" + std::to_string(n));
    }
}

void AddScores(Row& row, const ScoreSet& scores) {
    for (std::int32_t score : scores.InOrder()) {
        row.Add(std::to_string(score));
    }
}

void AddScoreHeader(Row& row, std::string_view prefix) {
    for (const char* name : ScoreNames) {
        row.Add(std::string(prefix) + name);
    }
}

void WriteLongTable(const std::vector<ScoredSheet>& sheets, std::size_t recordColumns,
                    const ExportSinks& sinks) {
    Row header;
    AddRecordHeader(header, recordColumns);
    for (const char* name : {"line", "box", "set_size", "block", "typed", "answer", "key",
                             "right_position", "any_position", "distance"}) {
        header.Add(name);
    }
    sinks.table(header.Done());
    for (const ScoredSheet& sheet : sheets) {
        for (int line = 1; line <= LineCount; ++line) {
            for (int box = 1; box <= BoxCount; ++box) {
                const bool presented = box <= SetSizeTable[line];
                const Word10& answer = sheet.answerGrid.At(line, box);
                const Word10& key = sheet.keyGrid.At(line, box);
                Row row;
                AddRecordFields(row, sheet, recordColumns);
                row.Add(line).Add(box).Add(SetSizeTable[line]).Add(LineBlock[line]);
                row.AddBytes(sheet.kept.typed[BoxIndex(line, box)]);
                row.AddBytes(answer.view());
                row.AddBytes(presented ? key.view() : "");
                row.Add(presented && answer == key ? 1 : 0);
                row.Add(sheet.credited[BoxIndex(line, box)] ? 1 : 0);
                row.Add(presented ? std::to_string(DamerauLevenshtein(answer.view(), key.view()))
                                  : std::string());
                sinks.table(row.Done());
            }
        }
    }
}

void WritePerSheetTable(const std::vector<ScoredSheet>& sheets, std::size_t recordColumns,
                        int tolerance, const ExportSinks& sinks) {
    Row header;
    AddRecordHeader(header, recordColumns);
    AddScoreHeader(header, "saved_");
    AddScoreHeader(header, "recomputed_");
    header.Add("scores_agree");
    AddScoreHeader(header, "tolerant_");
    sinks.table(header.Done());
    for (const ScoredSheet& sheet : sheets) {
        Row row;
        AddRecordFields(row, sheet, recordColumns);
        AddScores(row, sheet.kept.scores);
        AddScores(row, sheet.recomputed);
        row.Add(sheet.kept.scores == sheet.recomputed ? 1 : 0);
        AddScores(row, ComputeTolerantScores(sheet.answerGrid, sheet.keyGrid, tolerance));
        sinks.table(row.Done());
    }
}

}  // namespace

ExportCounts ExportAnswerFile(std::string_view bytes, std::string_view fileName,
                              const ExportOptions& options, const ExportSinks& sinks) {
    ExportCounts counts;
    std::vector<ScoredSheet> sheets;
    CsvReader reader(bytes);
    while (std::optional<CsvRecord> record = reader.Next()) {
        SkippedLine skipped;
        skipped.line = record->firstLine;
        skipped.fieldCount = static_cast<int>(record->fields.size());
        std::variant<KeptSheet, SheetProblem> read = SheetProblem{};
        if (record->problem) {
            skipped.split = record->problem;
        } else {
            read = ReadKeptSheet(record->fields);
            if (const SheetProblem* problem = std::get_if<SheetProblem>(&read)) {
                skipped.sheet = *problem;
                if (problem->damage == SheetDamage::ScoreNotANumber) {
                    skipped.fieldText =
                        record->fields[static_cast<std::size_t>(problem->field - 1)];
                }
            }
        }
        if (skipped.split || skipped.sheet) {
            sinks.message(SkippedLineMessage(fileName, skipped));
            ++counts.skipped;
            reader.ResumeAfterFirstLine();
            continue;
        }
        ScoredSheet sheet{record->firstLine, std::get<KeptSheet>(std::move(read)), {}, {}, {}, {}};
        sheet.answerGrid = FillAnswerGrid(sheet.kept.typed);
        sheet.keyGrid = KeyGridOf(sheet.kept);
        sheet.recomputed = ComputeScores(sheet.answerGrid, sheet.keyGrid, sheet.credited);
        if (sheet.recomputed != sheet.kept.scores) {
            sinks.message(ScoresDifferMessage(fileName, sheet.sourceLine, sheet.kept.scores,
                                              sheet.recomputed));
        }
        sheets.push_back(std::move(sheet));
    }

    std::size_t recordColumns = 0;
    for (const ScoredSheet& sheet : sheets) {
        recordColumns = std::max(recordColumns, sheet.kept.recordLines.size());
    }
    if (options.table == TableKind::Long) {
        WriteLongTable(sheets, recordColumns, sinks);
    } else {
        WritePerSheetTable(sheets, recordColumns, options.tolerance, sinks);
    }
    counts.exported = static_cast<int>(sheets.size());
    if (counts.skipped > 0) {
        sinks.message(SkippedSummaryMessage(fileName, counts.skipped, counts.exported));
    }
    return counts;
}

}  // namespace woordreeks
