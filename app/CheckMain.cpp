// SPDX-License-Identifier: GPL-3.0-or-later
// woordreeks-check [FOLDER]: looks at the three files of the folder (the
// current one by default) before a participant starts, and changes nothing.

#include "check/FolderCheck.h"
#include "check/ReportText.h"
#include "platform/Console.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // A finding quotes a key word as the program reads it, in UTF-8.
    const woordreeks::Utf8Console console;
    const std::vector<std::string> args = woordreeks::ProgramArguments(argc, argv);
    if (args.size() > 1 || (args.size() == 1 && (args[0] == "--help" || args[0] == "-h"))) {
        std::fputs(
            "usage: woordreeks-check [FOLDER]\n"
            "Checks corword.txt, vketres.txt and ketres.txt in FOLDER (default: the\n"
            "current folder) before a participant starts. Changes nothing.\n"
            "Exit status: 0 ready, 1 not ready, 2 could not look.\n",
            args.size() > 1 ? stderr : stdout);
        return args.size() > 1 ? 2 : 0;
    }
    const std::string folder = args.empty() ? "." : args[0];
    const woordreeks::FolderReport report = woordreeks::CheckFolder(folder);
    for (const woordreeks::Finding& finding : report.findings) {
        std::puts(woordreeks::FindingText(finding).c_str());
    }
    std::puts(woordreeks::VerdictText(report).c_str());
    return woordreeks::ExitStatus(report);
}
