// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/FolderFixture.h"

#include "check/ReportText.h"
#include "support/SheetData.h"
#include "support/TempDir.h"

namespace woordreeks::testing {

void WriteCleanFolder(const TempDir& dir) {
    dir.Write("corword.txt", KeyFileBytes());
    dir.Write("vketres.txt", Record);
    dir.Write("ketres.txt", TableLine + NextTableLine);
}

std::function<void(const TempDir&)> KeyWithEachWord(std::function<void(std::string&)> change,
                                                    const std::map<int, std::string>& replaced) {
    std::vector<std::string> words = KeyWords(replaced);
    for (std::string& word : words) {
        change(word);
    }
    return [bytes = KeyFileBytes(words)](const TempDir& d) { d.Write("corword.txt", bytes); };
}

std::vector<Where> Places(const FolderReport& report) {
    std::vector<Where> places;
    for (const Finding& finding : report.findings) {
        places.emplace_back(finding.file, finding.line, finding.severity, finding.kind);
    }
    return places;
}

std::vector<Where> NotePlaces(const FolderReport& report) {
    std::vector<Where> places;
    for (const Finding& note : report.notes) {
        if (note.kind != FindingKind::AnswerFileAbsent &&
            note.kind != FindingKind::AnswerFileThere) {
            places.emplace_back(note.file, note.line, note.severity, note.kind);
        }
    }
    return places;
}

std::string Describe(const FolderReport& report) {
    std::string text;
    for (const Finding& finding : report.findings) {
        text += FindingText(finding) + "\n";
    }
    for (const Finding& note : report.notes) {
        text += FindingText(note) + "\n";
    }
    return text + VerdictText(report);
}

}  // namespace woordreeks::testing
