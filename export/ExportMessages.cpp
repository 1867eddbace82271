// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ExportMessages.h"

#include "core/Windows1252.h"

#include <initializer_list>
#include <utility>

namespace woordreeks {
namespace {

enum class Message {
    QuoteInUnquotedField,
    TextAfterClosingQuote,
    LoneCr,
    UnterminatedQuote,
    TooLong,
    EmptyLine,
    TooFewFields,
    LineBreakInField,
    ScoreNotANumber,
    ScoresDiffer,
    FormulaCells,
    ChangedWhileRead,
    SkippedSummary,
};

struct MessageRow {
    Message message;
    const char* pattern;
};

// {file} and {line} name the place; the other names are each row's own.
constexpr MessageRow Messages[] = {
    {Message::QuoteInUnquotedField,
     "{file} line {line}: error: field {field}{where} holds a double quote but does not begin "
     "with one, as every field that holds one does; the line is left out"},
    {Message::TextAfterClosingQuote,
     "{file} line {line}: error: field {field}{where} goes on after its closing double quote; "
     "the line is left out"},
    {Message::LoneCr,
     "{file} line {line}: error: field {field}{where} holds a CR outside double quotes that does "
     "not end the line; the line is left out"},
    {Message::UnterminatedQuote,
     "{file} line {line}: error: field {field}{where} opens a double quote that is never closed; "
     "the line is left out and the lines after it are read on their own"},
    {Message::TooLong,
     "{file} line {line}: error: the line is longer than {limit}, the most that woordreeks-export "
     "reads as one line (a saved sheet takes a few KB); the line is left out and the lines after "
     "it are read on their own"},
    {Message::EmptyLine, "{file} line {line}: error: the line is empty; the line is left out"},
    {Message::TooFewFields,
     "{file} line {line}: error: {count} {fields}, fewer than the 156 that end every line (60 key "
     "words, 90 typed texts, 6 scores); the line is left out"},
    {Message::LineBreakInField,
     "{file} line {line}: error: field {field} holds a line break, which no participant record "
     "line or key word holds: a double quote is missing or one too many; the line is left out "
     "and the lines after it are read on their own"},
    {Message::ScoreNotANumber,
     "{file} line {line}: error: field {field}, score {score} ({score_name}), is '{text}', not a "
     "whole number; the line is left out"},
    {Message::ScoresDiffer,
     "{file} line {line}: warning: the saved scores {saved} are not those that the line's key "
     "words and typed texts give, {recomputed}; the line is exported with both"},
    {Message::FormulaCells,
     "{file}: warning: {count} {cells} of the table {begin} with =, +, - or @, which a "
     "spreadsheet that opens the table directly can take for a formula; the table holds the text "
     "as typed: to keep every cell as text, import the table as the researcher's guide "
     "(researcher-guide.md) says under \"Opening a table in a spreadsheet\""},
    {Message::ChangedWhileRead,
     "{file}: error: the file changed while it was read, so the table does not match it: run "
     "woordreeks-export again"},
    {Message::SkippedSummary, "{file}: {skipped} {lines} left out, {exported} {sheets} exported"},
};

using Args = std::initializer_list<std::pair<std::string_view, std::string>>;

std::string Format(Message message, Args args) {
    std::string pattern;
    for (const MessageRow& row : Messages) {
        if (row.message == message) {
            pattern = row.pattern;
        }
    }
    std::string text;
    for (std::size_t at = 0; at < pattern.size();) {
        const std::size_t open = pattern.find('{', at);
        if (open == std::string::npos) {
            text += pattern.substr(at);
            break;
        }
        const std::size_t close = pattern.find('}', open);
        text += pattern.substr(at, open - at);
        const std::string_view name(pattern.data() + open + 1, close - open - 1);
        for (const auto& [argName, value] : args) {
            if (argName == name) {
                text += value;
            }
        }
        at = close + 1;
    }
    return text;
}

std::string Counted(int count, const char* one, const char* many) {
    return count == 1 ? one : many;
}

std::string ScoreList(const ScoreSet& scores) {
    std::string text = "(";
    for (std::int32_t score : scores.InOrder()) {
        text += (text.size() > 1 ? ", " : "") + std::to_string(score);
    }
    return text + ")";
}

// What the researcher sees of a damaged field: a short piece, as text.
std::string Shown(std::string_view field) {
    constexpr std::size_t Longest = 20;
    const bool cut = field.size() > Longest;
    return Utf8FromWindows1252(field.substr(0, Longest)) + (cut ? "..." : "");
}

Message SplitMessage(CsvDamage damage) {
    switch (damage) {
        case CsvDamage::QuoteInUnquotedField:
            return Message::QuoteInUnquotedField;
        case CsvDamage::TextAfterClosingQuote:
            return Message::TextAfterClosingQuote;
        case CsvDamage::LoneCr:
            return Message::LoneCr;
        case CsvDamage::TooLong:
            return Message::TooLong;
        case CsvDamage::UnterminatedQuote:
            break;
    }
    return Message::UnterminatedQuote;
}

}  // namespace

std::string SkippedLineMessage(std::string_view fileName, const SkippedLine& skipped) {
    const std::string file(fileName);
    const std::string line = std::to_string(skipped.line);
    if (skipped.split) {
        const CsvProblem& problem = *skipped.split;
        // A field that began on an earlier line, in double quotes.
        const std::string where =
            problem.line != skipped.line ? " (on line " + std::to_string(problem.line) + ")" : "";
        return Format(SplitMessage(problem.damage), {{"file", file},
                                                     {"line", line},
                                                     {"field", std::to_string(problem.field)},
                                                     {"where", where},
                                                     {"limit", AnswerLineLimitText}});
    }
    const SheetProblem& problem = *skipped.sheet;
    switch (problem.damage) {
        case SheetDamage::EmptyLine:
            return Format(Message::EmptyLine, {{"file", file}, {"line", line}});
        case SheetDamage::TooFewFields:
            return Format(Message::TooFewFields,
                          {{"file", file},
                           {"line", line},
                           {"count", std::to_string(problem.field)},
                           {"fields", Counted(problem.field, "field", "fields")}});
        case SheetDamage::LineBreakInField:
            return Format(
                Message::LineBreakInField,
                {{"file", file}, {"line", line}, {"field", std::to_string(problem.field)}});
        case SheetDamage::ScoreNotANumber:
            break;
    }
    const int score = problem.field - (skipped.fieldCount - ScoreCount);
    return Format(Message::ScoreNotANumber, {{"file", file},
                                             {"line", line},
                                             {"field", std::to_string(problem.field)},
                                             {"score", std::to_string(score)},
                                             {"score_name", ScoreNames[score - 1]},
                                             {"text", Shown(skipped.fieldText)}});
}

std::string ScoresDifferMessage(std::string_view fileName, int line, const ScoreSet& saved,
                                const ScoreSet& recomputed) {
    return Format(Message::ScoresDiffer, {{"file", std::string(fileName)},
                                          {"line", std::to_string(line)},
                                          {"saved", ScoreList(saved)},
                                          {"recomputed", ScoreList(recomputed)}});
}

std::string FormulaCellsMessage(std::string_view fileName, std::uint64_t count) {
    const bool one = count == 1;
    return Format(Message::FormulaCells, {{"file", std::string(fileName)},
                                          {"count", std::to_string(count)},
                                          {"cells", one ? "cell" : "cells"},
                                          {"begin", one ? "begins" : "begin"}});
}

std::string ChangedWhileReadMessage(std::string_view fileName) {
    return Format(Message::ChangedWhileRead, {{"file", std::string(fileName)}});
}

std::string SkippedSummaryMessage(std::string_view fileName, int skipped, int exported) {
    return Format(Message::SkippedSummary, {{"file", std::string(fileName)},
                                            {"skipped", std::to_string(skipped)},
                                            {"lines", Counted(skipped, "line", "lines")},
                                            {"exported", std::to_string(exported)},
                                            {"sheets", Counted(exported, "sheet", "sheets")}});
}

}  // namespace woordreeks
