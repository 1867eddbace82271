// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// The one way the project's programs read their arguments. Every program
// takes --help (or -h) and --version besides the options of its own table;
// the first of them named decides, "--" ends the options, and an option the
// table does not hold is an error rather than a name.
namespace woordreeks::cli {

// An option of a program's table.
struct Option {
    std::string_view name;        // as typed: "--per-sheet", "-o", "-platform"
    std::string_view alias = {};  // a second spelling, or empty: "--output"
    // Whether it takes a value: the next argument, whatever it looks like,
    // or for a name that starts with "--" also the text after "=".
    bool takesValue = false;
    // Whether "--name=VALUE" is taken too. Not for an option that another
    // reader acts on (Qt reads -platform NAME only as two arguments), so
    // that a spelling it ignores is refused rather than read.
    bool valueAfterEquals = true;
};

// One option as given, in the table's own name whichever spelling was used.
struct GivenOption {
    std::string_view name;
    std::string value;  // empty for an option that takes none

    friend bool operator==(const GivenOption&, const GivenOption&) = default;
};

enum class Request {
    Run,      // the options and operands below are what was asked
    Help,     // --help or -h came first
    Version,  // --version came first
    Misuse,   // first came an option the table does not hold, or one used wrongly
};

struct CommandLine {
    Request request = Request::Run;
    std::vector<GivenOption> options;   // for Run: in the order given
    std::vector<std::string> operands;  // for Run: every argument that is no option
    // For Misuse: what is wrong, as a line for the user:
    // "unrecognized option '--bogus'", "option '-o' requires an argument".
    std::string problem;

    friend bool operator==(const CommandLine&, const CommandLine&) = default;
};

// Reads the arguments after the program's name, from the first on. An
// argument that starts with "-" and is longer than "-" is an option until
// "--"; every other one is an operand. Reading stops at the first --help,
// -h, --version or misuse, which then decides whatever follows; what the
// options' values or the operands mean is the program's to judge, after.
// Options may not be run together ("-ab") and long ones not abbreviated.
CommandLine ReadCommandLine(std::span<const Option> table,
                            const std::vector<std::string>& arguments);

}  // namespace woordreeks::cli
