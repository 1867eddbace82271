// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace woordreeks {

// Where the three files of a save are: the answer key, the results table and
// the participant record file. By default the fixed names in the working
// directory, as the program uses them.
struct SheetFiles {
    std::string answerKey = "corword.txt";
    std::string resultsTable = "ketres.txt";
    std::string participantRecord = "vketres.txt";

    // The same three names in dir (tests, benchmarks and tools).
    static SheetFiles In(const std::string& dir) {
        const SheetFiles names;
        return {dir + "/" + names.answerKey, dir + "/" + names.resultsTable,
                dir + "/" + names.participantRecord};
    }
};

}  // namespace woordreeks
