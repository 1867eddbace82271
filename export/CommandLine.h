// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/Replies.h"
#include "export/ExportTables.h"
#include "export/Report.h"

#include <span>
#include <string>
#include <variant>
#include <vector>

namespace woordreeks {

// What the command line asks for.
struct ExportCommand {
    std::string input;
    std::string output;  // empty: standard output
    ExportOptions options;

    friend bool operator==(const ExportCommand&, const ExportCommand&) = default;
};

struct HelpRequest {
    friend bool operator==(const HelpRequest&, const HelpRequest&) = default;
};

struct VersionRequest {
    friend bool operator==(const VersionRequest&, const VersionRequest&) = default;
};

// A command line that asks for nothing the tool does: what is wrong with it.
struct UsageError {
    std::string what;
    friend bool operator==(const UsageError&, const UsageError&) = default;
};

using ParsedCommandLine =
    std::variant<ExportCommand, ReportCommand, HelpRequest, VersionRequest, UsageError>;

// Reads the arguments after the tool's name with the shared reader (--help
// and --version, the first named deciding; "--" ends the options). An output
// that names one of the program's own files (antwoord.txt, ketres.txt,
// vketres.txt, corword.txt, in any folder and any case) is refused, so that
// no slip of the pen can overwrite one.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

// The tool's name, usage and description, for the shared replies.
const cli::ProgramText& ExportProgramText();

}  // namespace woordreeks
