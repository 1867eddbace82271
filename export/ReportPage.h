// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/StudyData.h"

#include <functional>
#include <string_view>

namespace woordreeks {

// Writes the study's page: one HTML5 file in UTF-8 with its style sheet and
// its charts (inline SVG, each with a title, a description and its numbers
// as a table) inside it, and nothing it would fetch. The same study gives
// the same bytes on every system: no time, no locale, numbers with fixed
// decimals. out gets the page in pieces.
void WriteReportPage(const Study& study, const std::function<void(std::string_view)>& out);

}  // namespace woordreeks
