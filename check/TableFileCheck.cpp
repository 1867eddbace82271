// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/FileChecks.h"

#include "check/FileInspection.h"
#include "check/LineScanner.h"
#include "check/SystemFixes.h"
#include "core/FieldCount.h"
#include "core/Scoring.h"
#include "core/TextLines.h"
#include "platform/ByteSource.h"
#include "platform/Inspection.h"
#include "platform/IoError.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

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

// How many lines have each field count; lines separated by semicolons are
// counted apart, and the last line apart as well until the end tells
// whether it is a line like the others.
struct FieldCounts {
    std::int64_t semicolonLines = 0;
    std::int64_t firstSemicolonLine = 0;
    bool semicolonLinesQuoted = false;
    // The lines with a line break that a spreadsheet set to commas wrote,
    // and what tells them from the program's.
    std::int64_t resavedLines = 0;
    std::int64_t firstResavedLine = 0;
    bool resavedNoComma = false;
    bool resavedQuoted = false;
    bool resavedLf = false;
    std::int64_t endedLines = 0;  // of text, with a line break, not by semicolons
    std::map<std::int64_t, std::int64_t> linesWithFields;
    std::int64_t lastFields = 0;
    bool lineBeforeEndsInComma = false;  // any line before the last ends in a comma
    // The last line where it is no results line: cut off, or a Ctrl-Z that
    // ends the file; the other counts leave it out.
    std::optional<std::int64_t> cutLine;
    std::int64_t cutFields = 0;       // of the cut line
    std::int64_t usualBeforeCut = 0;  // of the lines before it
    std::optional<std::int64_t> ctrlZLine;
    std::optional<std::int64_t> unendedLine;  // the last line, if it has no LF
    // The texts of the last two lines, each where it is no longer than
    // MostCompared, and the last one's number.
    std::optional<std::string> lastLine;
    std::optional<std::string> lineBefore;
    std::int64_t lastLineNumber = 0;

    std::int64_t Usual() const { return UsualFieldCount(linesWithFields, lastFields); }
};

// Files the last line, which has no line break: among the others, or as a
// Ctrl-Z that ends the file, or as cut off, where it lacks the comma that
// ends every line before it or has fewer fields than they mostly have.
void FileUnendedLine(const LineScanner& line, FieldCounts& counts) {
    const std::int64_t fields = FieldsOf(line);
    if (line.LastByte() == CtrlZ && !line.EndsInCr()) {
        counts.ctrlZLine = line.Number();
        return;
    }
    const std::int64_t usual = counts.linesWithFields.empty() ? 0 : counts.Usual();
    const bool noComma =
        line.LastByte() != ',' && (counts.lineBeforeEndsInComma || counts.linesWithFields.empty());
    if (noComma || fields < usual) {
        counts.cutLine = line.Number();
        counts.cutFields = fields;
        counts.usualBeforeCut = usual;
        return;
    }
    counts.lastFields = fields;
    ++counts.linesWithFields[fields];
}

// Counts a line with its line break if a spreadsheet set to commas wrote
// it: the program ends every line with a comma and CR LF. Quotes alone tell
// nothing: a record line may hold them.
void CountResaved(const LineScanner& line, FieldCounts& counts) {
    if (line.Length() == 0) {
        return;
    }
    ++counts.endedLines;
    const bool noComma = line.LastByte() != ',';
    if (!noComma && line.EndedWithCrLf()) {
        return;
    }
    if (counts.resavedLines++ == 0) {
        counts.firstResavedLine = line.Number();
    }
    counts.resavedNoComma = counts.resavedNoComma || noComma;
    counts.resavedLf = counts.resavedLf || !line.EndedWithCrLf();
    counts.resavedQuoted = counts.resavedQuoted || line.HasQuote();
}

FieldCounts CountFields(BufferedReader& bytes) {
    FieldCounts counts;
    LineScanner scanner(bytes, CtrlZRule::IsText, MostCompared);
    while (scanner.Next()) {
        if (SeparatedBySemicolons(scanner)) {
            if (counts.semicolonLines++ == 0) {
                counts.firstSemicolonLine = scanner.Number();
            }
            counts.semicolonLinesQuoted = counts.semicolonLinesQuoted || scanner.HasQuote();
        } else if (!scanner.EndedWithLineFeed()) {
            FileUnendedLine(scanner, counts);
        } else {
            counts.lastFields = FieldsOf(scanner);
            ++counts.linesWithFields[counts.lastFields];
            counts.lineBeforeEndsInComma =
                counts.lineBeforeEndsInComma || scanner.LastByte() == ',';
            CountResaved(scanner, counts);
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
    const std::optional<std::int64_t> apart = counts.cutLine ? counts.cutLine : counts.ctrlZLine;
    while (scanner.Next()) {
        const std::int64_t fields = FieldsOf(scanner);
        if (!SeparatedBySemicolons(scanner) && scanner.Number() != apart && fields != usual &&
            odd.ListNext()) {
            odd.Add(FindingKind::TableFieldCount, scanner.Number(),
                    {{"fields", fields},
                     {"others", counts.linesWithFields.at(usual)},
                     {"usual", usual}});
        }
    }
    odd.Close();
}

// The finding of a last line without a line break: the save starts a new
// line after it, and a line cut off or a Ctrl-Z that it leaves inside the
// table is worth more than a note.
void AddLastLineFinding(const FieldCounts& counts, Findings& out) {
    const std::string& name = ResultsTableFile().name;
    if (counts.ctrlZLine) {
        out.Add(FindingKind::EndsWithCtrlZ, name, *counts.ctrlZLine);
    } else if (counts.cutLine) {
        // Fewer fields say more than the comma that the last of them lacks.
        const bool comma = counts.cutFields >= counts.usualBeforeCut;
        out.Add(FindingKind::TableLastLineCut, name, *counts.cutLine,
                {{"cause", comma ? "comma" : "fields"},
                 {"fields", counts.cutFields},
                 {"usual", counts.usualBeforeCut}});
    } else if (counts.unendedLine) {
        out.Add(FindingKind::TableLastLineUnended, name, *counts.unendedLine);
    }
}

// One finding for the lines a spreadsheet set to commas wrote: two of them at
// least, or the whole table, since one line alone is more likely one that
// lost its end.
void AddResaved(const FieldCounts& counts, Findings& out) {
    const std::int64_t lines = counts.resavedLines;
    if (lines == 0 || (lines == 1 && counts.endedLines > 1)) {
        return;
    }
    std::vector<std::string> marks;
    if (counts.resavedNoComma) {
        marks.push_back(PhraseText(Phrase::ResavedNoComma));
    }
    if (counts.resavedQuoted) {
        marks.push_back(PhraseText(Phrase::ResavedQuoted));
    }
    if (counts.resavedLf) {
        marks.push_back(PhraseText(Phrase::ResavedLf));
    }
    std::string text;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == marks.size() ? " and " : ", ") + marks[i];
    }
    out.Add(FindingKind::TableResaved, ResultsTableFile().name, counts.firstResavedLine,
            {{"count", lines}, {"others", lines - 1}, {"marks", text}});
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
        AddLastLineFinding(counts, out);
        // One cause named once, rather than a count of fields on every line.
        if (counts.semicolonLines > 0) {
            out.Add(FindingKind::TableSemicolons, tableFile.name, counts.firstSemicolonLine,
                    {{"count", counts.semicolonLines},
                     {"others", counts.semicolonLines - 1},
                     {"quoted", counts.semicolonLinesQuoted}});
        }
        AddResaved(counts, out);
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
