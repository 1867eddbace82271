// SPDX-License-Identifier: GPL-3.0-or-later
// woordreeks-export [--per-sheet [--tolerance N]] [-o FILE] ANTWOORD_FILE:
// the typed words that antwoord.txt keeps, as a table for the researcher.
// Its messages are in English, as the researcher's guide is.

#include "export/ExportTool.h"
#include "platform/Console.h"

int main(int argc, char** argv) {
    const int status = woordreeks::RunExport(woordreeks::ProgramArguments(argc, argv));
    // Started from Explorer (a file dropped on it), the console closes as the
    // tool ends.
    woordreeks::HoldConsoleOpen("Press Enter to close this window.");
    return status;
}
