// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/Findings.h"

#include "core/TestLayout.h"

#include <array>

namespace woordreeks {
namespace {

struct FindingRow {
    FindingKind kind;
    Severity severity;
    std::string_view text;
    std::string_view fix;
};

constexpr FindingRow FindingRows[] = {
#define WOORDREEKS_FINDING(kind, severity, text, fix) \
    {FindingKind::kind, Severity::severity, text, fix},
#include "check/Findings.def"
};

constexpr std::string_view PhraseRows[] = {
#define WOORDREEKS_PHRASE(name, text) text,
#include "check/Findings.def"
};

const FindingRow& RowOf(FindingKind kind) {
    return FindingRows[static_cast<std::size_t>(kind)];
}

}  // namespace

std::string PhraseText(Phrase phrase, std::initializer_list<MessageArg> args) {
    return FormatMessage(PhraseRows[static_cast<std::size_t>(phrase)], args);
}

std::string KeyWordPlace(int index) {
    const KeyPosition position = KeyWordPosition(index);
    return PhraseText(Phrase::KeyWordPlace,
                      {{"index", index}, {"line", position.line}, {"word", position.word}});
}

void Findings::Add(FindingKind kind, std::string_view file, std::optional<std::int64_t> line,
                   std::initializer_list<MessageArg> args) {
    const FindingRow& row = RowOf(kind);
    list_.push_back({kind, std::string(file), line, row.severity, FormatMessage(row.text, args),
                     FormatMessage(row.fix, args)});
}

void CappedFindings::Close() {
    if (seen_ > MostLinesListed) {
        out_.Add(more_, file_, NoLine, {{"count", seen_ - MostLinesListed}});
        out_.List().back().lines = seen_ - MostLinesListed;
    }
}

}  // namespace woordreeks
