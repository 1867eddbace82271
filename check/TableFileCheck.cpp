// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/FileChecks.h"

#include "check/FileInspection.h"
#include "check/LineScanner.h"
#include "check/SystemFixes.h"
#include "core/Scoring.h"
#include "core/TextLines.h"
#include "platform/ByteSource.h"
#include "platform/Inspection.h"
#include "platform/IoError.h"

#include <map>
#include <string>
#include <utility>

namespace woordreeks {
namespace {

// The number of fields of a results-table line: every field the program
// writes is followed by a comma, and text after the last comma is one more.
std::int64_t FieldsOf(const LineScanner& line) {
    return line.Commas() + (line.Length() > 0 && line.LastByte() != ',' ? 1 : 0);
}

// A line a spreadsheet wrote, set to separate its columns by semicolons: no
// comma, and a semicolon at least between every two scores.
bool SeparatedBySemicolons(const LineScanner& line) {
    return line.Commas() == 0 && line.Semicolons() >= ScoreCount;
}

// How many lines have each field count, and the last line's; lines separated
// by semicolons are counted apart.
struct FieldCounts {
    std::int64_t semicolonLines = 0;
    std::int64_t firstSemicolonLine = 0;
    bool semicolonLinesQuoted = false;
    std::map<std::int64_t, std::int64_t> linesWithFields;
    std::int64_t lastFields = 0;
    std::optional<std::int64_t> unendedLine;  // the last line, if it has no LF
    // The texts of the last two lines, each where it is no longer than
    // MostCompared, and the last one's number.
    std::optional<std::string> lastLine;
    std::optional<std::string> lineBefore;
    std::int64_t lastLineNumber = 0;

    // The most usual count; on a tie, the newest line's.
    std::int64_t Usual() const {
        std::int64_t usual = lastFields;
        for (auto [fields, count] : linesWithFields) {
            if (count > linesWithFields.at(usual)) {
                usual = fields;
            }
        }
        return usual;
    }
};

FieldCounts CountFields(BufferedReader& bytes) {
    FieldCounts counts;
    LineScanner scanner(bytes, CtrlZRule::IsText, MostCompared);
    while (scanner.Next()) {
        if (SeparatedBySemicolons(scanner)) {
            if (counts.semicolonLines++ == 0) {
                counts.firstSemicolonLine = scanner.Number();
            }
            counts.semicolonLinesQuoted = counts.semicolonLinesQuoted || scanner.HasQuote();
        } else {
            counts.lastFields = FieldsOf(scanner);
            ++counts.linesWithFields[counts.lastFields];
        }
        if (!scanner.EndedWithLineFeed()) {
            counts.unendedLine = scanner.Number();
        }
        counts.lineBefore = std::move(counts.lastLine);
        counts.lastLine.reset();
        if (scanner.WholeInHead()) {
            counts.lastLine.emplace(scanner.Head());
        }
        counts.lastLineNumber = scanner.Number();
    }
    return counts;
}

// A warning for each line whose field count is not the usual one.
void CheckOddLines(BufferedReader& bytes, const FieldCounts& counts, std::int64_t usual,
                   Findings& out) {
    const std::string& name = ResultsTableFile().name;
    LineScanner scanner(bytes, CtrlZRule::IsText);
    CappedFindings odd(out, name, FindingKind::TableFieldCountMore);
    while (scanner.Next()) {
        const std::int64_t fields = FieldsOf(scanner);
        if (!SeparatedBySemicolons(scanner) && fields != usual && odd.ListNext()) {
            odd.Add(FindingKind::TableFieldCount, scanner.Number(),
                    {{"fields", fields},
                     {"others", counts.linesWithFields.at(usual)},
                     {"usual", usual}});
        }
    }
    odd.Close();
}

}  // namespace

TableFacts CheckTableFile(const std::string& folder, Findings& out) {
    const CheckedFile& tableFile = ResultsTableFile();
    TableFacts facts;
    auto file = OpenForInspection(folder, tableFile, out);
    if (!file) {
        return facts;
    }
    try {
        CheckAppendable(folder, tableFile, *file, out);
        FieldCounts counts;
        {
            BufferedReader bytes(*file);
            counts = CountFields(bytes);
        }
        if (counts.unendedLine) {
            out.Add(FindingKind::TableLastLineUnended, tableFile.name, *counts.unendedLine,
                    {{"lineBreakFix", LineBreakFix(folder, tableFile.name)}});
        }
        // One cause named once, rather than a count of fields on every line.
        if (counts.semicolonLines > 0) {
            out.Add(FindingKind::TableSemicolons, tableFile.name, counts.firstSemicolonLine,
                    {{"count", counts.semicolonLines},
                     {"others", counts.semicolonLines - 1},
                     {"quoted", counts.semicolonLinesQuoted}});
        }
        if (counts.linesWithFields.empty()) {
            return facts;
        }
        facts.usualFields = counts.Usual();
        if (counts.linesWithFields.size() > 1) {
            file->Rewind();
            BufferedReader bytes(*file);
            CheckOddLines(bytes, counts, *facts.usualFields, out);
        }
        // A new start after a save that stopped between its two files writes
        // the same line again; the lab removes one, once it sees them.
        if (counts.lastLine && !counts.lastLine->empty() && counts.lastLine == counts.lineBefore) {
            out.Add(FindingKind::TableLastLinesEqual, tableFile.name, counts.lastLineNumber);
        }
        facts.lastLine = std::move(counts.lastLine);
        facts.lastLineNumber = counts.lastLineNumber;
    } catch (const IoError& error) {
        AddReadFailed(tableFile, error, out);
    }
    return facts;
}

}  // namespace woordreeks
