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
// The record is opened once, exclusively, before anything is written: its
// lines are read through the open that appends its scores, so the two are
// always one record's. A record that may not be written fails the save at
// that open, before any file is touched.
//
// New text begins a line of its own: where a file it is appended to is not
// empty and its last byte is no LF, a line end goes first, in the same write
// (LF after a final CR, CR LF otherwise; a final Ctrl-Z in the table and in
// antwoord.txt is part of the last line and gets its CR LF too). In the
// record, a Ctrl-Z where a line begins ends the text: readers see nothing
// after it, and the scores follow it directly, without a line end.
//
// The results line is left out when an earlier press of this run (run)
// appended it and the table still ends with it there: a press after a
// failure whose roll-back could not truncate completes the save rather than
// repeating it. So are the six score lines where this run appended them and
// the record still ends with them there; the record's lines are then those
// before them. A line from an earlier run is written again, as a new
// sheet's would be, with one exception: when both files already hold all
// this save writes (the record ends with exactly these six score lines and
// the table's last line is the one the record's other lines and these
// scores make), a save of an earlier run finished and its program stopped
// before it could end; then nothing is written, and the save succeeds once
// both files are on the disk.
//
// Where the file of typed words (files.answerFile) exists, its line
// (AnswerFileLine of the record's lines, words and scores) is appended first,
// by the same rules: left out when this run appended it and the file still
// ends with it. Where both result files already hold all this save writes,
// it is written unless the file ends with exactly this line: the typed words
// of such a save may be missing (the file put in place since) or typed
// otherwise after a new start, and a second line of words is a visible
// duplicate where a second set of scores would garble the record. It is
// opened before the table, so that one that is no usable file (a folder, a
// FIFO, a link to nothing, read-only, held by another program) fails the
// save as the table would, before either result file is touched. Where it
// does not exist, the save is as without it.
//
// Nothing is kept until everything is: every line is written (each in one
// write up to WholeWriteLimit, at the file's real end), every file synced
// to the disk and checked to be still the file at its name (one renamed
// away or replaced meanwhile fails with IoError 2, as a missing file does);
// only then is every append kept and every file closed, the record first
// and the table after it, so that the table stays locked until the record
// has its scores. Throws the IoError of the first failing operation; every
// file it opened is closed by then, and every file it wrote to is rolled
// back to its old bytes, a results line or a line of typed words completed
// before the failure included. A roll-back truncates only where the file
// ends with exactly this save's bytes: where it cannot (another program
// appended after them, the truncation itself failed), the line stays, and
// the run's memory above keeps the next press from writing it twice. The
// one failure after which the files hold the whole save is a failed close
// of a result file, the last step.
void SaveResults(const ScoreSet& scores, const SheetWords& words, SaveRun& run,
                 const SheetFiles& files = {});

}  // namespace woordreeks
