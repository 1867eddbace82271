// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/FolderCheck.h"

#include "check/FileChecks.h"
#include "check/FileInspection.h"
#include "check/Findings.h"
#include "check/ShownBytes.h"
#include "core/Scoring.h"
#include "platform/Inspection.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace woordreeks {

namespace {

// Whether a results line is the record's fields followed by six scores, as
// the save writes it: each field with its comma, scores in plain digits.
bool IsRecordWithScores(std::string_view line, std::string_view fields) {
    if (!line.starts_with(fields)) {
        return false;
    }
    line.remove_prefix(fields.size());
    for (int score = 0; score < ScoreCount; ++score) {
        const std::size_t comma = line.find(',');
        if (comma == 0 || comma == std::string_view::npos ||
            line.substr(0, comma).find_first_not_of("0123456789") != std::string_view::npos) {
            return false;
        }
        line.remove_prefix(comma + 1);
    }
    return line.empty();
}

}  // namespace

FolderReport CheckFolder(const std::string& folder) {
    FolderReport report;
    std::optional<Phrase> whyNot;
    switch (ProbeFolder(folder)) {
        case FolderState::Folder:
            break;
        case FolderState::Missing:
            whyNot = Phrase::FolderMissing;
            break;
        case FolderState::NotAFolder:
            whyNot = Phrase::NotAFolder;
            break;
        case FolderState::Unreachable:
            whyNot = Phrase::FolderUnreachable;
            break;
    }
    if (whyNot) {
        report.verdict = Verdict::CouldNotInspect;
        report.whyNotInspected = PhraseText(*whyNot, {{"folder", folder}});
        return report;
    }
    Findings key(folder);
    CheckKeyFile(folder, key);
    Findings record(folder);
    const RecordFacts facts = CheckRecordFile(folder, record);
    Findings table(folder);
    const TableFacts tableFacts = CheckTableFile(folder, table);
    const std::optional<std::int64_t>& usualFields = tableFacts.usualFields;
    // The record's findings come before the table's, this one among them.
    if (facts.read && !facts.wrong && usualFields && facts.nextFields != *usualFields) {
        record.Add(FindingKind::RecordFieldCount, ParticipantRecordFile().name, NoLine,
                   {{"fields", facts.nextFields}, {"usual", *usualFields}});
    }
    if (facts.read && !facts.wrong && facts.fields && tableFacts.lastLine &&
        IsRecordWithScores(*tableFacts.lastLine, *facts.fields)) {
        constexpr std::size_t MostShown = 40;
        const std::string& fields = *facts.fields;
        table.Add(FindingKind::TableEndsWithThisRecord, ResultsTableFile().name,
                  tableFacts.lastLineNumber,
                  {{"record", Shown(std::string_view(fields).substr(0, MostShown)) +
                                  (fields.size() > MostShown ? "..." : "")}});
    }
    Findings answers(folder);
    CheckAnswerFile(folder, answers);
    for (Findings* part : {&key, &record, &table, &answers}) {
        for (Finding& finding : part->List()) {
            (finding.severity == Severity::Note ? report.notes : report.findings)
                .push_back(std::move(finding));
        }
    }
    const bool anyError =
        std::any_of(report.findings.begin(), report.findings.end(),
                    [](const Finding& f) { return f.severity == Severity::Error; });
    report.verdict = anyError ? Verdict::NotReady : Verdict::Ready;
    return report;
}

}  // namespace woordreeks
