// woordreeks-check [FOLDER]: looks at the three files of the folder (the
// current one by default) before a participant starts, and changes nothing.

#include "check/FolderCheck.h"
#include "check/ReportText.h"

#include <cstdio>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && (std::string_view(argv[1]) == "--help" ||
                                   std::string_view(argv[1]) == "-h"))) {
        std::fputs(
            "usage: woordreeks-check [FOLDER]\n"
            "Checks corword.txt, vketres.txt and ketres.txt in FOLDER (default: the\n"
            "current folder) before a participant starts. Changes nothing.\n"
            "Exit status: 0 ready, 1 not ready, 2 could not look.\n",
            argc > 2 ? stderr : stdout);
        return argc > 2 ? 2 : 0;
    }
    const std::string folder = argc == 2 ? argv[1] : ".";
    const woordreeks::FolderReport report = woordreeks::CheckFolder(folder);
    for (const woordreeks::Finding& finding : report.findings) {
        std::puts(woordreeks::FindingText(finding).c_str());
    }
    std::puts(woordreeks::VerdictText(report).c_str());
    return woordreeks::ExitStatus(report);
}
