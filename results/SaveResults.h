#pragma once

#include "core/Scoring.h"

#include <cstdint>
#include <string>
#include <vector>

namespace woordreeks {

inline constexpr const char* ResultsTableFileName = "ketres.txt";
inline constexpr const char* ParticipantFileName = "vketres.txt";

// Where the two result files are; the working directory unless a test says otherwise.
struct ResultPaths {
    std::string resultsTable = ResultsTableFileName;
    std::string participantRecord = ParticipantFileName;
};

// Identifies a results line without keeping it: its length and a 64-bit hash.
struct LineDigest {
    std::uint64_t length = 0;
    std::uint64_t hash = 0;
    friend bool operator==(const LineDigest&, const LineDigest&) = default;
};

// What one run remembers between presses of the save button: the results
// lines completed by presses that then failed at the participant record file,
// so that a retry with one of those lines does not write it a second time.
struct SaveMemory {
    std::vector<LineDigest> completedLines;
};

// Appends the results line (the participant record file's lines, then the six
// scores, each followed by a comma, then CR LF) to the results table, then the
// six scores as lines of their own to the participant record file. Each append
// is all or nothing and reaches the disk before the file is closed. Throws the
// IoError of the first failing operation; every file it opened is closed and
// cut back to its old size by then.
void SaveResults(const ScoreSet& scores, SaveMemory& memory, const ResultPaths& paths = {});

}  // namespace woordreeks
