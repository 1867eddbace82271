// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/OptionReader.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What every program says to --help, to --version and to a command line it
// cannot take, so that the three say it alike.
namespace woordreeks::cli {

// The exit status of a command line the program cannot take.
inline constexpr int MisuseStatus = 2;

// The project's version, as debian/changelog gives it: "1.0".
std::string_view ProjectVersion();

// A program's own texts for the replies.
struct ProgramText {
    std::string_view name;                     // "woordreeks-check"
    std::span<const char* const> usage;        // the "usage: ..." lines
    std::span<const char* const> description;  // the rest of --help
};

// Lines for one stream, and the exit status that goes with them.
struct Reply {
    bool toStandardError = false;
    std::vector<std::string> lines;
    int status = 0;

    friend bool operator==(const Reply&, const Reply&) = default;
};

// --help: the usage and the description, on standard output; status 0.
Reply HelpReply(const ProgramText& program);

// --version: "NAME VERSION", on standard output; status 0.
Reply VersionReply(std::string_view name);

// A wrong command line: "NAME: PROBLEM", then the usage, on standard error;
// MisuseStatus.
Reply MisuseReply(const ProgramText& program, std::string_view problem);

// The reply that read asks for, or nothing when it asks for a run.
std::optional<Reply> StandardReply(const ProgramText& program, const CommandLine& read);

}  // namespace woordreeks::cli
