// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/FolderFixture.h"

#include "check/ReportText.h"
#include "support/SheetData.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"

#include <string_view>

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

// The Windows build copies the tool and the example files beside the test
// program, so that the test finds them the same way on Windows and under
// Wine, whose user may not read the source tree.
std::string CheckProgram() {
#ifdef _WIN32
    return BesideTestProgram("woordreeks-check.exe");
#else
    return CHECK_BINARY;
#endif
}

CheckRun RunCheck(const std::vector<std::string>& args, const std::string& workingFolder) {
    const ToolRun run = RunTool(CheckProgram(), args, {workingFolder, true});
    return {run.status, run.out};
}

std::filesystem::path ExamplesFolder() {
#ifdef _WIN32
    // From UTF-8, whatever the code page.
    const std::string folder = BesideTestProgram("examples");
    return std::u8string_view(reinterpret_cast<const char8_t*>(folder.data()), folder.size());
#else
    return EXAMPLES_FOLDER;
#endif
}

}  // namespace woordreeks::testing
