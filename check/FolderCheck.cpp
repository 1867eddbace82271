// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/FolderCheck.h"

#include "check/FileChecks.h"
#include "check/FileInspection.h"
#include "check/Findings.h"
#include "platform/Inspection.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace woordreeks {

FolderReport CheckFolder(const std::string& folder) {
    FolderReport report;
    std::optional<Phrase> whyNot;
    switch (LookAtFolder(folder)) {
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
        report.verdict = Verdict::CouldNotLook;
        report.whyNotLooked = PhraseText(*whyNot, {{"folder", folder}});
        return report;
    }
    Findings key;
    CheckKeyFile(folder, key);
    Findings record;
    const RecordFacts facts = CheckRecordFile(folder, record);
    Findings table;
    const std::optional<std::int64_t> usualFields = CheckTableFile(folder, table);
    // The record's findings come before the table's, this one among them.
    if (facts.read && !facts.wrong && usualFields && facts.nextFields != *usualFields) {
        record.Add(FindingKind::RecordFieldCount, ParticipantRecordFile().name, NoLine,
                   {{"fields", facts.nextFields}, {"usual", *usualFields}});
    }
    for (Findings* part : {&key, &record, &table}) {
        for (Finding& finding : part->List()) {
            report.findings.push_back(std::move(finding));
        }
    }
    const bool anyError =
        std::any_of(report.findings.begin(), report.findings.end(),
                    [](const Finding& f) { return f.severity == Severity::Error; });
    report.verdict = anyError ? Verdict::NotReady : Verdict::Ready;
    return report;
}

}  // namespace woordreeks
