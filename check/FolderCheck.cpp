// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/FolderCheck.h"

#include "check/FileChecks.h"
#include "check/FileInspection.h"
#include "check/Findings.h"
#include "check/ShownBytes.h"
#include "core/ResultsLine.h"
#include "platform/Inspection.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace woordreeks {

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
    RecordFacts facts = CheckRecordFile(folder, record);
    Findings table(folder);
    const TableFacts tableFacts = CheckTableFile(folder, table);
    // The record's findings come before the table's, these among them.
    CheckRecordAgainstTable(facts, tableFacts, record);
    if (facts.read && !facts.wrong && facts.fields && tableFacts.lastLine &&
        ScoresAfter(*tableFacts.lastLine, *facts.fields)) {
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
