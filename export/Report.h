// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace woordreeks {

// What --report asks for.
struct ReportCommand {
    std::string folder;  // empty: the working folder
    std::string output;  // empty: woordreeks-rapport.html in the folder
    int tolerance = 1;   // of the spelling section's tolerant re-score
    bool open = false;   // open the page in the desktop's browser afterwards

    friend bool operator==(const ReportCommand&, const ReportCommand&) = default;
};

// The page's name in the lab folder unless -o names another.
inline constexpr const char* ReportFileName = "woordreeks-rapport.html";

// Reads ketres.txt and, where it exists, antwoord.txt of the folder, each
// through a read-only open that takes no lock, and writes the study's page.
// Each file is read several times (a survey, then walks through both side by
// side), each time no further than the first read went, so that memory
// stays bounded whatever their size; a file whose bytes are not the same at
// a later read gives no page. Messages go to message, one line each.
// Returns the exit status: 0 the page is written (and opened, with open), 2
// a file could not be read or changed while it was read, or the page could
// not be written (or opened).
int RunReport(const ReportCommand& command, const std::function<void(std::string_view)>& message);

}  // namespace woordreeks
