// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

namespace woordreeks {

// What the saves of one run of the program have appended, held by the
// program object (Program) from one press to the next. A press after a
// failure leaves out a line that an earlier press of this run appended and
// that still ends its file, and writes every other line, however like it
// the end of the file looks: a line from an earlier run, or another
// participant's, is never taken for this one. A failed press takes its
// lines back out, so this matters only where it could not.
struct SaveRun {
    // Where an appended line stands: the bytes [end - size, end) of its file,
    // end as the system reported it after the write (after any other
    // program's bytes that came first), size without a line end the save
    // wrote before it.
    struct Line {
        std::int64_t end = 0;
        std::int64_t size = 0;
    };

    std::vector<Line> resultsLines;
    std::vector<Line> answerLines;   // antwoord.txt's
    std::vector<Line> recordScores;  // the six score lines of vketres.txt, as one
};

}  // namespace woordreeks
