// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Answers.h"
#include "core/Scoring.h"
#include "core/SheetFiles.h"
#include "core/Word10.h"
#include "results/SaveRun.h"

namespace woordreeks {

// What antwoord.txt keeps of a sheet besides the record and the scores.
struct SheetWords {
    const WordGrid& key;               // as read from the answer key
    const Windows1252BoxTexts& typed;  // the box texts in Windows-1252, before truncation
};

// Appends the results line (the participant record file's lines, then the six
// scores, each followed by a comma, then CR LF) to the results table, then the
// six scores as lines of their own to the participant record file.
//
// The results line is left out when an earlier press of this run (run)
// appended it and the table still ends with it there: a press after a
// failure completes the save rather than repeating it. A line from an earlier
// run is written again, as a new sheet's would be, with one exception: when
// both files already hold all this save writes (the record ends with exactly
// these six score lines and the table's last line is the one the record's
// other lines and these scores make), a save of an earlier run finished and
// its program stopped before it could end; then nothing is written, and the
// save succeeds once both files are on the disk.
//
// Where the file of typed words (files.answerFile) exists, its line
// (AnswerFileLine of the record's lines, words and scores) is appended first,
// by the same rules: left out when this run appended it and the file still
// ends with it. Where both result files already hold all this save writes,
// it is written unless the file ends with exactly this line: the typed words
// of such a save may be missing (the file put in place since) or typed
// otherwise after a new start, and a second line of words is a visible
// duplicate where a second set of scores would garble the record. It is
// opened before the table, so that one
// that is no usable file (a folder, a FIFO, a link to nothing, read-only,
// held by another program) fails the save as the table would, before either
// result file is touched. Where it does not exist, the save is as without it.
//
// Each append is all or nothing and reaches the disk before success; each
// line goes out in one write up to WholeWriteLimit. The table stays locked
// until the record has its scores. Before success both files are checked to
// be still the files at their names; one renamed away or replaced meanwhile
// fails with IoError 2, as a missing file does. Throws the IoError of the
// first failing operation. Every file it opened is closed by then, and the
// append that failed is truncated to its old size; a results line
// completed before a later failure stays in the table.
void SaveResults(const ScoreSet& scores, const SheetWords& words, SaveRun& run,
                 const SheetFiles& files = {});

}  // namespace woordreeks
