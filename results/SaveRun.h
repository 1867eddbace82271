// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

namespace woordreeks {

// What the saves of one run of the program have appended, held by whoever
// runs them (the answer sheet) from one press to the next. A press after a
// failure leaves out a line that an earlier press of this run appended and
// that still ends its file, and writes every other line, however like it
// the end of the file looks: a line from an earlier run, or another
// participant's, is never taken for this one.
struct SaveRun {
    // Where an appended line stands: the bytes [end - size, end) of its file.
    struct Line {
        std::int64_t end = 0;
        std::int64_t size = 0;
    };

    std::vector<Line> resultsLines;
    std::vector<Line> answerLines;  // antwoord.txt's
};

}  // namespace woordreeks
