// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/FolderFixture.h"

#include "check/ReportText.h"
#include "support/SheetData.h"
#include "support/TempDir.h"

#include <filesystem>

namespace woordreeks::testing {

namespace fs = std::filesystem;

void WriteCleanFolder(const TempDir& dir) {
    dir.Write("corword.txt", KeyFileBytes());
    dir.Write("vketres.txt", Record);
    dir.Write("ketres.txt", TableLine + NextTableLine);
}

std::vector<Where> Places(const FolderReport& report) {
    std::vector<Where> places;
    for (const Finding& finding : report.findings) {
        places.emplace_back(finding.file, finding.line, finding.severity, finding.kind);
    }
    return places;
}

std::map<std::string, std::string> Snapshot(const TempDir& dir) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir.path())) {
        std::string name = entry.path().filename().string();
        if (entry.is_symlink()) {
            files[name] = "(a link to " + fs::read_symlink(entry.path()).string() + ")";
        } else {
            files[name] = entry.is_regular_file() ? dir.Read(name) : "(not a file)";
        }
    }
    return files;
}

std::string Describe(const FolderReport& report) {
    std::string text;
    for (const Finding& finding : report.findings) {
        text += FindingText(finding) + "\n";
    }
    return text + VerdictText(report);
}

}  // namespace woordreeks::testing
