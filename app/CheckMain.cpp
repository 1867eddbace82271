// SPDX-License-Identifier: GPL-3.0-or-later
// woordreeks-check [FOLDER]: inspects the files of the folder (the
// current one by default) before a participant starts, and changes nothing.
//
// Everything it says is in English, the closing line too: its findings quote
// the program's own English error messages ("File not found.") and name the
// files and the fixes as the README does, and a Dutch line among English ones
// would read as two tools. The lab's Dutch guide (LEESMIJ.txt) says what the
// English lines mean.

#include "check/FolderCheck.h"
#include "check/ReportText.h"
#include "platform/Console.h"
#include "platform/Inspection.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using woordreeks::Stream;
using woordreeks::WriteLine;

constexpr const char* ClosingLine = "Press Enter to close this window.";

constexpr const char* UsageLines[] = {
    "usage: woordreeks-check [FOLDER]",
    "Checks corword.txt, vketres.txt and ketres.txt in FOLDER (default: the",
    "current folder; a file stands for the folder that holds it) before a",
    "participant starts, and antwoord.txt where it is there. Changes nothing.",
    "Exit status: 0 ready, 1 not ready, 2 could not look.",
};

int Check(const std::vector<std::string>& args) {
    if (args.size() > 1 || (args.size() == 1 && (args[0] == "--help" || args[0] == "-h"))) {
        const Stream stream = args.size() > 1 ? Stream::Err : Stream::Out;
        for (const char* line : UsageLines) {
            WriteLine(stream, line);
        }
        return args.size() > 1 ? 2 : 0;
    }
    woordreeks::FolderReport report;
    if (args.empty()) {
        // The working folder is inspected by relative paths, as the
        // program opens its files; its absolute name is only said.
        const woordreeks::StartFolder start = woordreeks::CurrentStartFolder();
        WriteLine(Stream::Out,
                  woordreeks::FolderLine(start.path.empty() ? start.intended : start.path));
        if (const std::optional<std::string> why = woordreeks::WhyNotInStartFolder(start)) {
            report.verdict = woordreeks::Verdict::CouldNotInspect;
            report.whyNotInspected = *why;
        } else {
            report = woordreeks::CheckFolder(".");
        }
    } else if (woordreeks::ProbeFolder(args[0]) == woordreeks::FolderState::NotAFolder) {
        // A file dragged onto the tool in Explorer, most likely one of the
        // three: its folder is the one meant.
        const std::string folder = woordreeks::ContainingFolder(args[0]);
        const std::string file = woordreeks::AbsolutePath(args[0]);
        const std::size_t name = file.find_first_not_of("\\/", folder.size());
        WriteLine(Stream::Out,
                  woordreeks::FolderLine(folder, file.substr(std::min(name, file.size()))));
        report = woordreeks::CheckFolder(folder);
    } else {
        WriteLine(Stream::Out, woordreeks::FolderLine(woordreeks::AbsolutePath(args[0])));
        report = woordreeks::CheckFolder(args[0]);
    }
    for (const auto* list : {&report.findings, &report.notes}) {
        for (const woordreeks::Finding& finding : *list) {
            WriteLine(Stream::Out, woordreeks::FindingText(finding));
        }
    }
    WriteLine(Stream::Out, woordreeks::VerdictText(report));
    return woordreeks::ExitStatus(report);
}

}  // namespace

int main(int argc, char** argv) {
    const int status = Check(woordreeks::ProgramArguments(argc, argv));
    // Started from Explorer, the console closes as the tool ends.
    woordreeks::HoldConsoleOpen(ClosingLine);
    return status;
}
