// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/FileChecks.h"

#include "check/FileInspection.h"
#include "check/SystemFixes.h"
#include "platform/Inspection.h"
#include "platform/IoError.h"

#include <array>
#include <span>

namespace woordreeks {
namespace {

// Whether the file's last byte is a line feed; true for an empty file. Reads
// it to its end: it grows by a line of a few kilobytes per participant.
bool EndsWithLineFeed(InspectedFile& file) {
    std::array<char, 64 * 1024> block{};
    char last = '\n';
    for (std::size_t got; (got = file.ReadSome(block)) > 0;) {
        last = block[got - 1];
    }
    return last == '\n';
}

}  // namespace

void CheckAnswerFile(const std::string& folder, Findings& out) {
    const CheckedFile& answerFile = KeptWordsFile();
    auto file = OpenForInspection(folder, answerFile, out);
    if (!file) {
        return;
    }
    const std::size_t before = out.List().size();
    try {
        CheckAppendable(folder, answerFile, *file, out);
        if (!EndsWithLineFeed(*file)) {
            out.Add(FindingKind::AnswerLastLineUnended, answerFile.name, NoLine,
                    {{"lineBreakFix", LineBreakFix(folder, answerFile.name)}});
        }
    } catch (const IoError& error) {
        AddReadFailed(answerFile, error, out);
    }
    // Only a file the save can append to keeps anything.
    if (out.List().size() == before) {
        out.Add(FindingKind::AnswerFileThere, answerFile.name, NoLine);
    }
}

}  // namespace woordreeks
