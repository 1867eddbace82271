// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "check/Findings.h"

#include <memory>
#include <string>

namespace woordreeks {

class InspectedFile;
class IoError;
enum class LockUse;

// One of the files the check looks at.
struct CheckedFile {
    std::string name;   // as the save opens it in the folder
    Phrase putInPlace;  // how to put it there
    bool appendedTo;    // the save appends to it, and does not only read it
    bool optional;      // the save uses it only where it is there
};

const CheckedFile& AnswerKeyFile();
const CheckedFile& ParticipantRecordFile();
const CheckedFile& ResultsTableFile();
const CheckedFile& KeptWordsFile();  // antwoord.txt

// Opens file in folder read-only for inspection (InspectedFile). Null, with
// its finding, when there is nothing the program could read as this file: it
// is missing (for an optional file, a note, or a warning where a name like
// it is there), cannot be opened, or is no regular file.
std::unique_ptr<InspectedFile> OpenForInspection(const std::string& folder, const CheckedFile& file,
                                                 Findings& out);

// The finding of a read of file that failed.
void AddReadFailed(const CheckedFile& file, const IoError& error, Findings& out);

// The finding of another program that holds file right now in a way that
// would refuse the save's open for use: a spreadsheet that shows it
// (LibreOffice's lock file or Excel's owner file is beside the file; where
// the look for them fails, a finding of that), or an open's lock or share
// mode. Throws IoError when the system cannot tell the last.
void CheckHeld(const std::string& folder, const CheckedFile& file, const InspectedFile& inspected,
               LockUse use, Findings& out);

// The findings of a file the save appends to: one that may not be written,
// or one that CheckHeld finds held. Throws IoError when the system cannot
// tell.
void CheckAppendable(const std::string& folder, const CheckedFile& file,
                     const InspectedFile& inspected, Findings& out);

}  // namespace woordreeks
