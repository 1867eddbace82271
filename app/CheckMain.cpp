// SPDX-License-Identifier: GPL-3.0-or-later
// woordreeks-check [FOLDER]: inspects the files of the folder (the
// current one by default) before a participant starts, and changes nothing.
//
// Everything it says is in English, the closing line too: its findings quote
// the program's own English error messages ("File not found.") and name the
// files and the fixes as the lab's guide does, and a Dutch line among English ones
// would read as two tools. The lab's Dutch guide (LEESMIJ.txt) says what the
// English lines mean.

#include "check/FolderCheck.h"
#include "check/ReportText.h"
#include "cli/OptionReader.h"
#include "cli/Replies.h"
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

constexpr const char* Usage[] = {
    "usage: woordreeks-check [FOLDER]",
};

constexpr const char* Description[] = {
    "Checks corword.txt, vketres.txt and ketres.txt in FOLDER (default: the",
    "current folder; a file stands for the folder that holds it) before a",
    "participant starts, and antwoord.txt where it is there. Changes nothing.",
    "A folder whose name begins with a dash goes after --.",
    "  -h, --help   show this text",
    "  --version    show the version",
    "Exit status: 0 ready, 1 not ready, 2 could not look or a wrong command line.",
};

constexpr woordreeks::cli::ProgramText Text{"woordreeks-check", Usage, Description};

int Check(const std::vector<std::string>& args) {
    // The check takes no options of its own.
    const woordreeks::cli::CommandLine read = woordreeks::cli::ReadCommandLine({}, args);
    std::optional<woordreeks::cli::Reply> reply = woordreeks::cli::StandardReply(Text, read);
    if (!reply && read.operands.size() > 1) {
        reply = woordreeks::cli::MisuseReply(
            Text, "one folder at a time: " + read.operands[0] + " and " + read.operands[1]);
    }
    if (reply) {
        for (const std::string& line : reply->lines) {
            WriteLine(reply->toStandardError ? Stream::Err : Stream::Out, line);
        }
        return reply->status;
    }
    const std::vector<std::string>& folders = read.operands;
    woordreeks::FolderReport report;
    if (folders.empty()) {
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
    } else if (woordreeks::ProbeFolder(folders[0]) == woordreeks::FolderState::NotAFolder) {
        // A file dragged onto the tool in Explorer, most likely one of the
        // three: its folder is the one meant.
        const std::string folder = woordreeks::ContainingFolder(folders[0]);
        const std::string file = woordreeks::AbsolutePath(folders[0]);
        const std::size_t name = file.find_first_not_of("\\/", folder.size());
        WriteLine(Stream::Out,
                  woordreeks::FolderLine(folder, file.substr(std::min(name, file.size()))));
        report = woordreeks::CheckFolder(folder);
    } else {
        WriteLine(Stream::Out, woordreeks::FolderLine(woordreeks::AbsolutePath(folders[0])));
        report = woordreeks::CheckFolder(folders[0]);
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
