// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/ReportText.h"

#include <algorithm>

namespace woordreeks {

std::string FindingText(const Finding& finding) {
    std::string text = finding.file;
    if (finding.line) {
        text += " line " + std::to_string(*finding.line);
    }
    text += finding.severity == Severity::Error ? ": error: " : ": warning: ";
    // A what that ends in the program's own message already ends in its full
    // stop; no full stop after the mend, which often ends in a command to copy.
    text += finding.what;
    text += finding.what.ends_with(".\"") ? " " : ". ";
    text += "To mend: " + finding.mend;
    return text;
}

std::string VerdictText(const FolderReport& report) {
    auto count = [&](Severity severity) {
        return std::count_if(report.findings.begin(), report.findings.end(),
                             [&](const Finding& f) { return f.severity == severity; });
    };
    auto many = [](std::ptrdiff_t n, const char* word) {
        return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
    };
    const std::ptrdiff_t errors = count(Severity::Error);
    const std::ptrdiff_t warnings = count(Severity::Warning);
    switch (report.verdict) {
        case Verdict::Ready:
            if (warnings == 0) {
                return "Ready: corword.txt, vketres.txt and ketres.txt are in order for the next "
                       "participant.";
            }
            return "Ready, with " + many(warnings, "warning") +
                   " to look at: nothing stops the next participant.";
        case Verdict::NotReady:
            return "NOT READY: mend " + many(errors, "error") +
                   (warnings > 0 ? " (and look at " + many(warnings, "warning") + ")" : "") +
                   " before the next participant starts.";
        case Verdict::CouldNotLook:
            break;
    }
    return "Could not look: " + report.whyNotLooked + ".";
}

int ExitStatus(const FolderReport& report) {
    switch (report.verdict) {
        case Verdict::Ready:
            return 0;
        case Verdict::NotReady:
            return 1;
        case Verdict::CouldNotLook:
            break;
    }
    return 2;
}

}  // namespace woordreeks
