// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/CommandLine.h"

#include "cli/OptionReader.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace woordreeks {
namespace {

constexpr const char* Usage[] = {
    "usage: woordreeks-export [--per-sheet [--tolerance N] [--fold]] [-o FILE]",
    "                         ANTWOORD_FILE",
    "       woordreeks-export --report [--tolerance N] [--open] [-o FILE] [FOLDER]",
};

constexpr const char* Description[] = {
    "Writes the typed words that ANTWOORD_FILE (antwoord.txt) keeps as a table:",
    "UTF-8, comma-separated, a header row, CR LF line ends.",
    "  (default)      one row per answer box, 90 rows per sheet",
    "  --per-sheet    one row per sheet: the scores as saved, the scores recomputed",
    "                 from the kept words and key, whether the two agree, and the",
    "                 scores with spelling slips forgiven",
    "  --tolerance N  for --per-sheet: an answer up to N edits (Damerau-Levenshtein:",
    "                 a letter added, left out, changed, or two neighbours swapped)",
    "                 from a key word counts as that word; default 1. At most one",
    "                 edit per four letters of the key word: none for words of 1 to",
    "                 3 letters (one letter turns KAT into KAP), at most one for 4",
    "                 to 7 letters, two for 8 to 10. --tolerance 0 counts exact",
    "                 matches only, as the program does",
    "  --fold         for --per-sheet: six more columns, the scores with case and",
    "                 accents folded (folded_...): an answer counts as a key word",
    "                 when the two are the same once every letter is a capital",
    "                 without accent, so cafe and caf\xc3\xa9 count as CAF\xc3\x89. The",
    "                 program makes only a to z capitals, so a key word with an",
    "                 accented capital (CAF\xc3\x89, RU\xc3\x8fNE) is scored only when typed",
    "                 with that capital; the difference is what that rule cost",
    "  --report       write the study's page instead: one HTML file of the scores,",
    "                 the serial-position curves and the data's health, from",
    "                 ketres.txt and (where it is there) antwoord.txt of FOLDER",
    "                 (default the working folder), into woordreeks-rapport.html",
    "                 there; --tolerance is that of its spelling section",
    "  --open         with --report: then open the page in the desktop's browser",
    "  -o FILE        write the table to FILE (replaced if it exists) instead of",
    "                 standard output; never one of the program's own files",
    "  -h, --help     show this text",
    "  --version      show the version",
    "ANTWOORD_FILE is only read, twice: once for the record columns, once for the",
    "rows. A damaged line, or one longer than 16 MiB (a saved sheet takes a few",
    "KB), is named on standard error, with its line and field, and left out; the",
    "other lines are exported. Cells that begin with =, +, - or @ are counted on",
    "standard error: a spreadsheet that opens the table directly can take them",
    "for formulas (the researcher's guide says how to import it as text). A",
    "name that begins with a dash goes after --.",
    "Exit status: 0 every line exported, 1 some lines left out, 2 a wrong command",
    "line, a file that could not be read or written, or one that changed while",
    "it was read.",
};

constexpr cli::ProgramText Text{"woordreeks-export", Usage, Description};

constexpr cli::Option Options[] = {
    {"--per-sheet"},           {"--report"}, {"--open"},
    {"--tolerance", {}, true}, {"--fold"},   {"-o", "--output", true},
};

constexpr std::string_view ProgramFiles[] = {"antwoord.txt", "ketres.txt", "vketres.txt",
                                             "corword.txt"};

bool NamesProgramFile(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    for (std::string_view file : ProgramFiles) {
        bool same = name.size() == file.size();
        for (std::size_t i = 0; same && i < name.size(); ++i) {
            char c = name[i];
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
            same = c == file[i];
        }
        if (same) {
            return true;
        }
    }
    return false;
}

std::optional<int> Tolerance(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || value < 0) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    const cli::CommandLine read = cli::ReadCommandLine(Options, args);
    switch (read.request) {
        case cli::Request::Help:
            return HelpRequest{};
        case cli::Request::Version:
            return VersionRequest{};
        case cli::Request::Misuse:
            return UsageError{read.problem};
        case cli::Request::Run:
            break;
    }
    ExportCommand command;
    bool perSheet = false;
    bool report = false;
    bool open = false;
    bool toleranceGiven = false;
    bool outputGiven = false;
    for (const cli::GivenOption& given : read.options) {
        if (given.name == "--per-sheet") {
            perSheet = true;
        } else if (given.name == "--report") {
            report = true;
        } else if (given.name == "--open") {
            open = true;
        } else if (given.name == "--fold") {
            command.options.fold = true;
        } else if (given.name == "--tolerance") {
            const std::optional<int> tolerance = Tolerance(given.value);
            if (!tolerance) {
                return UsageError{"--tolerance takes a whole number from 0 up, not '" +
                                  given.value + "'"};
            }
            if (toleranceGiven) {
                return UsageError{"--tolerance is given twice"};
            }
            toleranceGiven = true;
            command.options.tolerance = *tolerance;
        } else {
            if (outputGiven) {
                return UsageError{"the output is given twice"};
            }
            if (given.value.empty()) {
                return UsageError{"the output file name is empty"};
            }
            outputGiven = true;
            command.output = given.value;
        }
    }
    // Named once every option is read, as -o may come before --report.
    if (outputGiven && NamesProgramFile(command.output)) {
        return UsageError{std::string(report ? "the page" : "the table") +
                          " may not be written to " + command.output +
                          ", a name of the program's own files"};
    }
    if (report) {
        if (command.options.fold) {
            return UsageError{"--fold is for the scores of --per-sheet"};
        }
        if (perSheet) {
            return UsageError{"--report and --per-sheet are two outputs: one at a time"};
        }
        if (read.operands.size() > 1) {
            return UsageError{"one folder at a time: " + read.operands[0] + " and " +
                              read.operands[1]};
        }
        return ReportCommand{read.operands.empty() ? std::string() : read.operands[0],
                             command.output, command.options.tolerance, open};
    }
    if (open) {
        return UsageError{"--open is for the page of --report"};
    }
    if (toleranceGiven && !perSheet) {
        return UsageError{"--tolerance is for the tolerant scores of --per-sheet or --report"};
    }
    if (command.options.fold && !perSheet) {
        return UsageError{"--fold is for the scores of --per-sheet"};
    }
    if (read.operands.empty()) {
        return UsageError{"no file to export is given"};
    }
    if (read.operands.size() > 1) {
        return UsageError{"one file at a time: " + read.operands[0] + " and " + read.operands[1]};
    }
    command.input = read.operands[0];
    command.options.table = perSheet ? TableKind::PerSheet : TableKind::Long;
    return command;
}

const cli::ProgramText& ExportProgramText() {
    return Text;
}

}  // namespace woordreeks
