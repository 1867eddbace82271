// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/AnswerFileReader.h"

#include "platform/ByteSource.h"

#include <span>
#include <utility>
#include <vector>

namespace woordreeks {

AnswerFileReader::AnswerFileReader(ByteSource& source, std::size_t lineLimit)
    : csv_([&source](std::span<char> buf) { return source.ReadSome(buf); }, lineLimit) {}

std::optional<AnswerFileEntry> AnswerFileReader::Next() {
    std::optional<CsvRecord> record = csv_.Next();
    if (!record) {
        return std::nullopt;
    }
    SkippedLine skipped;
    skipped.line = record->firstLine;
    skipped.fieldCount = static_cast<int>(record->fields.size());
    if (record->problem) {
        skipped.split = record->problem;
    } else {
        std::variant<KeptSheet, SheetProblem> read = ReadKeptSheet(record->fields);
        if (KeptSheet* sheet = std::get_if<KeptSheet>(&read)) {
            return SheetLine{record->firstLine, std::move(*sheet)};
        }
        const SheetProblem& problem = std::get<SheetProblem>(read);
        skipped.sheet = problem;
        if (problem.damage == SheetDamage::ScoreNotANumber) {
            skipped.fieldText = record->fields[static_cast<std::size_t>(problem.field - 1)];
        }
    }
    csv_.ResumeAfterFirstLine();
    return skipped;
}

}  // namespace woordreeks
