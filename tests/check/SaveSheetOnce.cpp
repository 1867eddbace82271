// SPDX-License-Identifier: GPL-3.0-or-later
// The program's save, one sheet at a time, for tests that run it beside
// another program (a spreadsheet) that holds the lab folder's files.
//
//   save_sheet_once prepare FOLDER   writes an answer key, a participant
//                                    record and a results table of two lines
//   save_sheet_once save FOLDER      saves a perfect sheet there; prints
//                                    "saved", or the save's error message and
//                                    exits 1
#include "check/FolderFixture.h"
#include "platform/IoError.h"
#include "results/SaveSheet.h"
#include "support/FileBytes.h"
#include "support/SheetData.h"
#include "support/TypedSheet.h"

#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using namespace woordreeks;

bool WriteFile(const std::string& path, std::string_view bytes) {
    try {
        testing::WriteFileBytes(path, bytes);
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc == 3 ? argv[1] : "";
    if (command != "prepare" && command != "save") {
        std::fprintf(stderr, "usage: %s prepare|save FOLDER\n", argv[0]);
        return 2;
    }
    const SheetFiles files = SheetFiles::In(argv[2]);
    if (command == "prepare") {
        const bool written =
            WriteFile(files.answerKey, testing::KeyFileBytes()) &&
            WriteFile(files.participantRecord, testing::Record) &&
            WriteFile(files.resultsTable, testing::TableLine + testing::NextTableLine);
        return written ? 0 : 2;
    }
    try {
        SaveRun run;
        SaveSheet(testing::Typed(testing::PerfectSheet()), run, files);
    } catch (const IoError& error) {
        std::printf("%s\n", error.what());
        return 1;
    }
    std::printf("saved\n");
    return 0;
}
