// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/ReportText.h"

#include "platform/Console.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace woordreeks {
namespace {

// What stops a folder from being entered, as the end of a sentence about it.
std::string EntryText(EntryError error, int code) {
    switch (error) {
        case EntryError::None:
            return "can be entered now";
        case EntryError::Missing:
            return "does not exist";
        case EntryError::Denied:
            return "may not be entered by this user";
        case EntryError::NotAFolder:
            return "is a file, not a folder";
        case EntryError::Other:
            break;
    }
    return "cannot be entered (system error " + std::to_string(code) + ")";
}

}  // namespace

std::string FolderLine(const std::string& folder, const std::string& givenFile) {
    if (folder.empty()) {
        return "Checking the folder this was started in";
    }
    std::string line = "Checking the folder " + folder;
    if (!givenFile.empty()) {
        line += ", which holds " + givenFile;
    }
    return line;
}

std::optional<std::string> WhyNotInStartFolder(const StartFolder& start) {
    if (start.substituted) {
        // Windows does this without a word; a check of that folder would
        // only list the three files as missing.
        std::string why = "this was started in " + start.path +
                          ", a folder of Windows itself, where no lab keeps its files: Windows "
                          "starts a program there when it cannot enter the folder it was to "
                          "start in";
        if (start.intended.empty()) {
            return why +
                   " (a folder that does not exist, or that this user may not enter); drag the "
                   "lab folder onto woordreeks-check.exe, or name it: woordreeks-check FOLDER";
        }
        return why + ", and the shortcut's \"Start in\" folder " + start.intended + " " +
               EntryText(start.error, start.code) +
               "; put that right in the shortcut's properties, or drag the lab folder onto "
               "woordreeks-check.exe";
    }
    if (start.path.empty()) {
        std::string why = "the folder this was started in";
        if (!start.intended.empty()) {
            why += ", " + start.intended + ",";
        }
        switch (start.error) {
            case EntryError::Missing:
                why += " no longer exists (it was removed or renamed after it was entered)";
                break;
            case EntryError::Denied:
                why += " cannot be named, since a folder on its path may not be read by this user";
                break;
            default:
                why += " cannot be named (system error " + std::to_string(start.code) + ")";
                break;
        }
        return why + "; go to the lab folder again, or name it: woordreeks-check FOLDER";
    }
    return std::nullopt;
}

std::string FindingText(const Finding& finding) {
    std::string text = finding.file;
    if (finding.line) {
        text += " line " + std::to_string(*finding.line);
    }
    switch (finding.severity) {
        case Severity::Error:
            text += ": error: ";
            break;
        case Severity::Warning:
            text += ": warning: ";
            break;
        case Severity::Note:
            // Nothing to fix: what the lab may do is a sentence of its own.
            text += ": note: " + finding.what + ".";
            return finding.fix.empty() ? text : text + " " + finding.fix + ".";
    }
    // A what that ends in the program's own message already ends in its full
    // stop; no full stop after the fix, which often ends in a command to copy.
    text += finding.what;
    text += finding.what.ends_with(".\"") ? " " : ". ";
    text += "To mend: " + finding.fix;
    return text;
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
    auto many = [](std::int64_t n, const char* word) {
        return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
    };
    const auto [errors, countedErrors] = count(Severity::Error);
    const auto [warnings, countedWarnings] = count(Severity::Warning);
    // "and 50 more lines ..." is one line of the report but 50 mistakes.
    std::string counted;
    if (countedErrors > 0 || countedWarnings > 0) {
        counted = countedErrors > 0 ? std::to_string(countedErrors) + " of the errors" : "";
        if (countedWarnings > 0) {
            counted += (counted.empty() ? "" : " and ") + std::to_string(countedWarnings) +
                       " of the warnings";
        }
        counted = " " + counted + " are counted above rather than listed one by one.";
    }
    switch (report.verdict) {
        case Verdict::Ready:
            if (warnings == 0) {
                return "Ready: corword.txt, vketres.txt and ketres.txt are in order for the next "
                       "participant.";
            }
            return "Ready, with " + many(warnings, "warning") +
                   " to look at: nothing stops the next participant." + counted;
        case Verdict::NotReady:
            return "NOT READY: mend " + many(errors, "error") +
                   (warnings > 0 ? " (and look at " + many(warnings, "warning") + ")" : "") +
                   " before the next participant starts." + counted;
        case Verdict::CouldNotInspect:
            break;
    }
    return "Could not look: " + report.whyNotInspected + ".";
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
