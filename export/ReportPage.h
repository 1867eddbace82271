// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/StudyData.h"

#include <functional>
#include <string_view>

namespace woordreeks {

// The rows of the sheets table in its order, made again from the files at
// every call rather than held: the results lines in the order of ketres.txt,
// each with its typed-words line where it has one, then the typed-words
// lines without one, in the order of antwoord.txt.
class SheetRows {
  public:
    virtual ~SheetRows() = default;
    // Calls row for each; with tolerant, a sheet of antwoord.txt has its
    // tolerant scores too. Throws what reading the files throws.
    virtual void ForEach(bool tolerant, const std::function<void(const SheetRow&)>& row) = 0;
};

// Writes the study's page: one HTML5 file in UTF-8 with its style sheet and
// its charts (inline SVG, each with a title, a description and its numbers
// as a table) inside it, and nothing it would fetch. The same study gives
// the same bytes on every system: no time, no locale, numbers with fixed
// decimals. out gets the page in pieces.
void WriteReportPage(const Study& study, SheetRows& sheets,
                     const std::function<void(std::string_view)>& out);

}  // namespace woordreeks
