// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ExportTables.h"

#include "core/AnswerFile.h"
#include "core/Answers.h"
#include "core/CsvRecords.h"
#include "core/Scoring.h"
#include "core/TestLayout.h"
#include "core/Windows1252.h"
#include "export/AnswerFileReader.h"
#include "export/EditDistance.h"
#include "export/ExportMessages.h"
#include "export/FoldedScoring.h"
#include "export/TolerantScoring.h"
#include "platform/ByteSource.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <variant>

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
    // A field the tool makes itself: a column name or a number, which a
    // spreadsheet should read as one (a saved score of an edited line can
    // be negative).
    Row& Add(std::string_view utf8) {
        if (fields_ > 0) {
            text_ += ',';
        }
        ++fields_;
        AppendCsvField(text_, utf8);
        return *this;
    }
    Row& Add(int number) { return Add(std::to_string(number)); }
    // A field of Windows-1252 bytes from the file, written as UTF-8.
    Row& AddText(std::string_view bytes) {
        formulaCells_ += StartsLikeFormula(bytes) ? 1u : 0u;
        return Add(Utf8FromWindows1252(bytes));
    }

    std::string_view Done() {
        text_ += "\r\n";
        return text_;
    }
    std::uint64_t FormulaCells() const { return formulaCells_; }

  private:
    std::string text_;
    int fields_ = 0;
    std::uint64_t formulaCells_ = 0;
};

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

// Writes the rows of one table, a sheet at a time.
class TableWriter {
  public:
    TableWriter(const ExportOptions& options, std::size_t recordColumns, const ExportSinks& sinks)
        : options_(options), recordColumns_(recordColumns), sinks_(sinks) {}

    void Header() {
        Row header;
        header.Add("source_line");
        for (std::size_t n = 1; n <= recordColumns_; ++n) {
            header.Add("record_" + std::to_string(n));
        }
        if (options_.table == TableKind::Long) {
            for (const char* name : {"line", "box", "set_size", "block", "typed", "answer", "key",
                                     "right_position", "any_position", "distance"}) {
                header.Add(name);
            }
        } else {
            AddScoreHeader(header, "saved_");
            AddScoreHeader(header, "recomputed_");
            header.Add("scores_agree");
            AddScoreHeader(header, "tolerant_");
            if (options_.fold) {
                AddScoreHeader(header, "folded_");
            }
        }
        sinks_.table(header.Done());
    }

    void Sheet(const ScoredSheet& sheet) {
        if (options_.table == TableKind::Long) {
            LongRows(sheet);
        } else {
            PerSheetRow(sheet);
        }
    }

    std::uint64_t FormulaCells() const { return formulaCells_; }

  private:
    void AddRecordFields(Row& row, const ScoredSheet& sheet) const {
        row.Add(sheet.sourceLine);
        for (std::size_t n = 0; n < recordColumns_; ++n) {
            row.AddText(n < sheet.kept.recordLines.size() ? sheet.kept.recordLines[n] : "");
        }
    }

    void Write(Row& row) {
        sinks_.table(row.Done());
        formulaCells_ += row.FormulaCells();
    }

    void LongRows(const ScoredSheet& sheet) {
        for (int line = 1; line <= LineCount; ++line) {
            for (int box = 1; box <= BoxCount; ++box) {
                const bool presented = box <= SetSizeTable[line];
                const Word10& answer = sheet.answerGrid.At(line, box);
                const Word10& key = sheet.keyGrid.At(line, box);
                Row row;
                AddRecordFields(row, sheet);
                row.Add(line).Add(box).Add(SetSizeTable[line]).Add(LineBlock[line]);
                row.AddText(sheet.kept.typed[BoxIndex(line, box)]);
                row.AddText(answer.view());
                row.AddText(presented ? key.view() : "");
                row.Add(presented && answer == key ? 1 : 0);
                row.Add(sheet.credited[BoxIndex(line, box)] ? 1 : 0);
                row.Add(presented ? std::to_string(DamerauLevenshtein(answer.view(), key.view()))
                                  : std::string());
                Write(row);
            }
        }
    }

    void PerSheetRow(const ScoredSheet& sheet) {
        Row row;
        AddRecordFields(row, sheet);
        AddScores(row, sheet.kept.scores);
        AddScores(row, sheet.recomputed);
        row.Add(sheet.kept.scores == sheet.recomputed ? 1 : 0);
        AddScores(row, ComputeTolerantScores(sheet.answerGrid, sheet.keyGrid, options_.tolerance));
        if (options_.fold) {
            AddScores(row, ComputeFoldedScores(sheet.answerGrid, sheet.keyGrid));
        }
        Write(row);
    }

    const ExportOptions& options_;
    std::size_t recordColumns_;
    const ExportSinks& sinks_;
    std::uint64_t formulaCells_ = 0;
};

// Counts the bytes it passes on, and passes on no more than a limit.
class CountedSource final : public ByteSource {
  public:
    CountedSource(ByteSource& source, std::uint64_t limit) : source_(source), limit_(limit) {}

    std::size_t ReadSome(std::span<char> buf) override {
        const std::uint64_t left = limit_ - count_;
        if (left < buf.size()) {
            buf = buf.first(static_cast<std::size_t>(left));
        }
        const std::size_t got = buf.empty() ? 0 : source_.ReadSome(buf);
        count_ += got;
        return got;
    }

    std::uint64_t Count() const { return count_; }

  private:
    ByteSource& source_;
    std::uint64_t limit_;
    std::uint64_t count_ = 0;
};

// What the first read found.
struct FileShape {
    std::uint64_t bytes = 0;
    std::size_t recordColumns = 0;
    int sheets = 0;
    int skipped = 0;

    friend bool operator==(const FileShape&, const FileShape&) = default;
};

FileShape ReadShape(ByteSource& file) {
    CountedSource counted(file, UINT64_MAX);
    AnswerFileReader reader(counted);
    FileShape shape;
    while (std::optional<AnswerFileEntry> entry = reader.Next()) {
        if (const SheetLine* sheet = std::get_if<SheetLine>(&*entry)) {
            shape.recordColumns = std::max(shape.recordColumns, sheet->sheet.recordLines.size());
            ++shape.sheets;
        } else {
            ++shape.skipped;
        }
    }
    shape.bytes = counted.Count();
    return shape;
}

ScoredSheet Scored(SheetLine&& line) {
    ScoredSheet sheet{line.line, std::move(line.sheet), {}, {}, {}, {}};
    sheet.answerGrid = FillAnswerGrid(sheet.kept.typed);
    sheet.keyGrid = KeyGridOf(sheet.kept);
    sheet.recomputed = ComputeScores(sheet.answerGrid, sheet.keyGrid, sheet.credited);
    return sheet;
}

// Bytes in memory, read from the first as often as asked.
class MemoryInput final : public AnswerFileInput {
  public:
    explicit MemoryInput(std::string_view bytes) : bytes_(bytes) {}
    ByteSource& FromStart() override {
        source_.emplace(bytes_);
        return *source_;
    }

  private:
    std::string_view bytes_;
    std::optional<MemorySource> source_;
};

}  // namespace

bool StartsLikeFormula(std::string_view text) {
    return !text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@');
}

ExportCounts ExportAnswerFile(AnswerFileInput& input, std::string_view fileName,
                              const ExportOptions& options, const ExportSinks& sinks) {
    const FileShape first = ReadShape(input.FromStart());

    TableWriter writer(options, first.recordColumns, sinks);
    writer.Header();
    ExportCounts counts;
    CountedSource counted(input.FromStart(), first.bytes);
    AnswerFileReader reader(counted);
    FileShape second;
    while (std::optional<AnswerFileEntry> entry = reader.Next()) {
        if (const SkippedLine* skipped = std::get_if<SkippedLine>(&*entry)) {
            sinks.message(SkippedLineMessage(fileName, *skipped));
            ++second.skipped;
            continue;
        }
        ScoredSheet sheet = Scored(std::get<SheetLine>(std::move(*entry)));
        second.recordColumns = std::max(second.recordColumns, sheet.kept.recordLines.size());
        if (second.recordColumns > first.recordColumns) {
            break;  // a row with more fields than the header: written, it would be misread
        }
        if (sheet.recomputed != sheet.kept.scores) {
            sinks.message(ScoresDifferMessage(fileName, sheet.sourceLine, sheet.kept.scores,
                                              sheet.recomputed));
        }
        writer.Sheet(sheet);
        ++second.sheets;
    }
    second.bytes = counted.Count();

    counts.exported = second.sheets;
    counts.skipped = second.skipped;
    counts.formulaCells = writer.FormulaCells();
    if (counts.formulaCells > 0) {
        sinks.message(FormulaCellsMessage(fileName, counts.formulaCells));
    }
    if (second != first) {
        counts.changedWhileRead = true;
        sinks.message(ChangedWhileReadMessage(fileName));
    }
    if (counts.skipped > 0) {
        sinks.message(SkippedSummaryMessage(fileName, counts.skipped, counts.exported));
    }
    return counts;
}

ExportCounts ExportAnswerFile(std::string_view bytes, std::string_view fileName,
                              const ExportOptions& options, const ExportSinks& sinks) {
    MemoryInput input(bytes);
    return ExportAnswerFile(input, fileName, options, sinks);
}

}  // namespace woordreeks
