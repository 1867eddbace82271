// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/ReportText.h"

#include "check/Findings.h"
#include "platform/Console.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace woordreeks {
namespace {

// The select key of each way a folder may not be entered.
const char* EntryKey(EntryError error) {
    switch (error) {
        case EntryError::None:
            return "none";
        case EntryError::Missing:
            return "missing";
        case EntryError::Denied:
            return "denied";
        case EntryError::NotAFolder:
            return "notAFolder";
        case EntryError::Other:
            break;
    }
    return "other";
}

}  // namespace

std::string FolderLine(const std::string& folder, const std::string& givenFile) {
    if (folder.empty()) {
        return PhraseText(Phrase::CheckingStartFolder);
    }
    return PhraseText(Phrase::CheckingFolder,
                      {{"folder", folder}, {"hasFile", !givenFile.empty()}, {"file", givenFile}});
}

std::optional<std::string> WhyNotInStartFolder(const StartFolder& start) {
    // Windows does this without a word; a check of that folder would only
    // list the three files as missing.
    if (start.substituted) {
        return PhraseText(Phrase::StartedInWindowsFolder, {{"path", start.path},
                                                           {"hasIntended", !start.intended.empty()},
                                                           {"intended", start.intended},
                                                           {"entry", EntryKey(start.error)},
                                                           {"code", start.code}});
    }
    if (start.path.empty()) {
        return PhraseText(Phrase::StartFolderGone, {{"hasIntended", !start.intended.empty()},
                                                    {"intended", start.intended},
                                                    {"entry", EntryKey(start.error)},
                                                    {"code", start.code}});
    }
    return std::nullopt;
}

std::string FindingText(const Finding& finding) {
    const bool hasLine = finding.line.has_value();
    const std::int64_t line = finding.line.value_or(0);
    if (finding.severity == Severity::Note) {
        return PhraseText(Phrase::NoteLine, {{"file", finding.file},
                                             {"hasLine", hasLine},
                                             {"line", line},
                                             {"what", finding.what},
                                             {"hasFix", !finding.fix.empty()},
                                             {"fix", finding.fix}});
    }
    return PhraseText(Phrase::FindingLine,
                      {{"file", finding.file},
                       {"hasLine", hasLine},
                       {"line", line},
                       {"severity", finding.severity == Severity::Error ? "error" : "warning"},
                       {"what", finding.what},
                       {"endsInStop", finding.what.ends_with(".\"")},
                       {"fix", finding.fix}});
}

std::string VerdictText(const FolderReport& report) {
    // A finding that counts the lines not listed stands for that many.
    auto count = [&](Severity severity) {
        std::int64_t all = 0;
        std::int64_t counted = 0;
        for (const Finding& f : report.findings) {
            if (f.severity == severity) {
                all += f.lines;
                counted += f.lines > 1 ? f.lines : 0;
            }
        }
        return std::pair(all, counted);
    };
    const auto [errors, countedErrors] = count(Severity::Error);
    const auto [warnings, countedWarnings] = count(Severity::Warning);
    const std::string counted =
        countedErrors > 0 || countedWarnings > 0
            ? PhraseText(Phrase::CountedAbove,
                         {{"errors", countedErrors}, {"warnings", countedWarnings}})
            : std::string();
    switch (report.verdict) {
        case Verdict::Ready:
            if (warnings == 0) {
                return PhraseText(Phrase::VerdictReady);
            }
            return PhraseText(Phrase::VerdictReadyWithWarnings,
                              {{"warnings", warnings}, {"counted", counted}});
        case Verdict::NotReady:
            return PhraseText(Phrase::VerdictNotReady,
                              {{"errors", errors}, {"warnings", warnings}, {"counted", counted}});
        case Verdict::CouldNotInspect:
            break;
    }
    return PhraseText(Phrase::VerdictCouldNotLook, {{"why", report.whyNotInspected}});
}

int ExitStatus(const FolderReport& report) {
    switch (report.verdict) {
        case Verdict::Ready:
            return 0;
        case Verdict::NotReady:
            return 1;
        case Verdict::CouldNotInspect:
            break;
    }
    return 2;
}

}  // namespace woordreeks
