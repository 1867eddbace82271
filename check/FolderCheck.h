// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "check/FindingKind.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace woordreeks {

// An error stops the folder from being ready: with it the save would fail or
// the scores would be wrong. A warning is worth checking and stops nothing.
// A note says how the folder is set up and asks for nothing.
enum class Severity { Error, Warning, Note };

// One thing found in one of the files.
struct Finding {
    FindingKind kind{};                // which finding: its row in check/Findings.def
    std::string file;                  // "corword.txt", "vketres.txt", "ketres.txt", ...
    std::optional<std::int64_t> line;  // counted from 1, where the finding has one
    Severity severity = Severity::Error;
    std::string what;  // what is wrong, in the lab's words
    std::string fix;   // how to put it right; for a note, what the lab may do
    // How many lines with this mistake the finding stands for: more than one
    // for the finding that counts the lines not listed one by one.
    std::int64_t lines = 1;
};

enum class Verdict {
    Ready,            // no error
    NotReady,         // at least one error
    CouldNotInspect,  // the folder itself could not be inspected
};

struct FolderReport {
    Verdict verdict = Verdict::Ready;
    // corword.txt first, then vketres.txt, then ketres.txt, then antwoord.txt
    std::vector<Finding> findings;
    std::vector<Finding> notes;   // what the folder is set up to do, after the findings
    std::string whyNotInspected;  // for CouldNotInspect only
};

// Looks at corword.txt, vketres.txt and ketres.txt in folder, and at
// antwoord.txt where it is there, as the program's next save would meet them,
// changing nothing: each file is opened for reading only, no lock is taken,
// nothing waits on a FIFO or device, no file is made.
// Never throws for a file's sake: what cannot be read is a finding.
FolderReport CheckFolder(const std::string& folder);

}  // namespace woordreeks
