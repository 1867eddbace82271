// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace woordreeks {

// Where the files of a save are: the answer key, the results table, the
// participant record file, and the file of typed words, which a save writes
// to only where it exists. By default the fixed names in the working
// directory, as the program uses them.
struct SheetFiles {
    std::string answerKey = "corword.txt";
    std::string resultsTable = "ketres.txt";
    std::string participantRecord = "vketres.txt";
    std::string answerFile = "antwoord.txt";

    // The same names in dir (tests, benchmarks and tools).
    static SheetFiles In(const std::string& dir) {
        const SheetFiles names;
        return {dir + "/" + names.answerKey, dir + "/" + names.resultsTable,
                dir + "/" + names.participantRecord, dir + "/" + names.answerFile};
    }
};

}  // namespace woordreeks
