// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ReportMessages.h"

namespace woordreeks {
namespace {

constexpr HealthText Texts[] = {
    {HealthKind::FieldCount, "field-count", "Results lines with another number of fields",
     "{fields} fields, where {others} other lines have {usual}",
     "A participant record with another number of lines, or a comma inside a record line, gives "
     "a line other fields; its scores are still its last six. Look at the line beside its "
     "neighbours in a text editor before you import the table."},
    {HealthKind::NotAResultsLine, "not-results", "Results lines without six scores at the end",
     "{fields} fields; the last six are not six whole numbers",
     "No save writes such a line: it was typed or changed by hand, or two lines ran together. "
     "Mend or remove it in a text editor; it is left out of the scores."},
    {HealthKind::DoubledResultsLine, "doubled-results", "Results lines equal to the line before",
     "the same as line {previous}",
     "A save repeated after a crash writes its line twice. If both lines are one session of one "
     "participant, delete one of them in a text editor (not a spreadsheet, which rewrites the "
     "whole table)."},
    {HealthKind::ResultsWithoutWords, "results-without-words",
     "Results lines without a typed-words line",
     "no line of {other} holds this record with these scores",
     "Normal for the sheets saved before {other} was put in the folder. For a later sheet the "
     "typed words are missing, or one of the two lines was changed after the save."},
    {HealthKind::DamagedAnswerLine, "damaged-words", "Typed-words lines that cannot be read",
     "{message}",
     "The line is left out of every section. Mend its quoting in a text editor: a field with a "
     "comma, a double quote or a line break stands between double quotes, each double quote in "
     "it doubled."},
    {HealthKind::DoubledAnswerLine, "doubled-words", "Typed-words lines equal to the line before",
     "the same sheet as line {previous}",
     "A save repeated after a crash keeps the typed words twice. If both are one session of one "
     "participant, delete one of the two lines in a text editor; until then the sheet counts "
     "twice in the serial-position curves."},
    {HealthKind::WordsWithoutResults, "words-without-results",
     "Typed-words lines without a results line",
     "no line of {other} holds this record with these scores",
     "The save may have stopped after it kept the typed words and before the results line, or "
     "the line in {other} was changed or removed. Compare the two files; the scores saved with "
     "the typed words are in the sheets table."},
    {HealthKind::ScoresDiffer, "scores-differ",
     "Sheets whose saved scores the typed words do not give",
     "saved {saved}; recomputed from the key words and typed texts {recomputed}",
     "The line was changed after the save. Find out which scores are right before you use "
     "them; the sheets table shows both."},
    {HealthKind::FormulaCell, "formula-cells", "Cells a spreadsheet would take as formulas",
     "field {field} begins '{text}'",
     "Import every column as text (the researcher's guide shows how), or the spreadsheet "
     "computes the cell instead of showing what was saved."},
};

static_assert(std::size(Texts) == HealthKindCount);

}  // namespace

const HealthText& TextOf(HealthKind kind) {
    for (const HealthText& text : Texts) {
        if (text.kind == kind) {
            return text;
        }
    }
    return Texts[0];
}

std::string FillText(std::string_view pattern, MessageArgs args) {
    std::string text;
    for (std::size_t at = 0; at < pattern.size();) {
        const std::size_t open = pattern.find('{', at);
        if (open == std::string_view::npos) {
            text += pattern.substr(at);
            break;
        }
        const std::size_t close = pattern.find('}', open);
        text += pattern.substr(at, open - at);
        const std::string_view name = pattern.substr(open + 1, close - open - 1);
        for (const auto& [argName, value] : args) {
            if (argName == name) {
                text += value;
            }
        }
        at = close + 1;
    }
    return text;
}

}  // namespace woordreeks
