// SPDX-License-Identifier: GPL-3.0-or-later
// The three programs started with the same command lines: each answers
// --help, --version and a wrong option the same way, on the same streams,
// with the same exit status.

#include "support/TempDir.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace woordreeks::testing {
namespace {

struct Program {
    const char* name;
    std::string path;
};

// The programs this build has. The windows program answers in message
// boxes on Windows, where it has no console (tested there on its own).
std::vector<Program> Programs() {
#ifdef _WIN32
    return {{"woordreeks-check", BesideTestProgram("woordreeks-check.exe")},
            {"woordreeks-export", BesideTestProgram("woordreeks-export.exe")}};
#else
    std::vector<Program> programs;
#ifdef WOORDREEKS_BINARY
    programs.push_back({"woordreeks", WOORDREEKS_BINARY});
#endif
    programs.push_back({"woordreeks-check", CHECK_BINARY});
    programs.push_back({"woordreeks-export", EXPORT_BINARY});
    return programs;
#endif
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        if (line.ends_with('\r')) {
            line.pop_back();
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::string Describe(const ToolRun& run) {
    return "status " + std::to_string(run.status) + "\nstdout:\n" + run.out + "stderr:\n" + run.err;
}

// The version the project's changelog gives, where the test can read it.
std::string ChangelogVersion() {
#ifdef WOORDREEKS_CHANGELOG
    std::ifstream changelog(WOORDREEKS_CHANGELOG);
    std::string first;
    std::getline(changelog, first);
    // "woordreeks (1.0) ..." or, in a snapshot, "woordreeks (1.0+dev...) ...":
    // the program says the numbers only.
    const std::size_t open = first.find('(');
    const std::size_t end = first.find_first_of("+-)", open);
    return first.substr(open + 1, end - open - 1);
#else
    return WOORDREEKS_VERSION;
#endif
}

enum class Answer { Help, Version, Misuse };

TEST(CommandLineConventionTest, TheThreeProgramsAnswerAlike) {
    const std::string version = ChangelogVersion();
    ASSERT_FALSE(version.empty());
    struct Row {
        const char* name;
        std::vector<std::string> args;
        Answer answer;
        std::string problem;  // for Misuse
    };
    const Row rows[] = {
        {"--help", {"--help"}, Answer::Help, ""},
        {"-h", {"-h"}, Answer::Help, ""},
        {"--version", {"--version"}, Answer::Version, ""},
        {"help named first", {"--help", "--version"}, Answer::Help, ""},
        {"version named first", {"--version", "--help"}, Answer::Version, ""},
        {"help after an operand", {"map", "--help"}, Answer::Help, ""},
        {"help before an unknown option", {"--help", "--bogus"}, Answer::Help, ""},
        {"an unknown option", {"--bogus"}, Answer::Misuse, "unrecognized option '--bogus'"},
        {"an unknown option before help",
         {"--bogus", "--help"},
         Answer::Misuse,
         "unrecognized option '--bogus'"},
        {"an unknown one-dash option", {"-x"}, Answer::Misuse, "unrecognized option '-x'"},
        {"a value to --version",
         {"--version=2"},
         Answer::Misuse,
         "option '--version' doesn't allow an argument"},
    };
    const TempDir work;
    for (const Program& program : Programs()) {
        const ToolRun help = RunTool(program.path, {"--help"}, {work.path()});
        const std::vector<std::string> helpLines = Lines(help.out);
        ASSERT_FALSE(helpLines.empty()) << program.name;
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(program.name) + ": " + row.name);
            const ToolRun run = RunTool(program.path, row.args, {work.path()});
            switch (row.answer) {
                case Answer::Help:
                    EXPECT_EQ(run.status, 0) << Describe(run);
                    EXPECT_EQ(run.out, help.out);
                    EXPECT_TRUE(
                        helpLines.front().starts_with(std::string("usage: ") + program.name + " "))
                        << help.out;
                    EXPECT_EQ(run.err, "");
                    break;
                case Answer::Version:
                    EXPECT_EQ(run.status, 0) << Describe(run);
                    EXPECT_EQ(Lines(run.out),
                              std::vector<std::string>{std::string(program.name) + " " + version});
                    EXPECT_EQ(run.err, "");
                    break;
                case Answer::Misuse: {
                    EXPECT_EQ(run.status, 2) << Describe(run);
                    EXPECT_EQ(run.out, "");
                    // The problem, then the usage: the first lines of the help.
                    const std::vector<std::string> err = Lines(run.err);
                    ASSERT_GE(err.size(), 2U) << Describe(run);
                    EXPECT_EQ(err[0], std::string(program.name) + ": " + row.problem);
                    const std::vector<std::string> usage(err.begin() + 1, err.end());
                    ASSERT_LT(usage.size(), helpLines.size()) << Describe(run);
                    EXPECT_EQ(usage,
                              std::vector<std::string>(
                                  helpLines.begin(),
                                  helpLines.begin() + static_cast<std::ptrdiff_t>(usage.size())));
                    break;
                }
            }
        }
    }
}

// After "--" every argument is an operand, one that looks like an option
// too: each program then does with it what it does with any name.
TEST(CommandLineConventionTest, AfterTwoDashesANameIsAName) {
    struct Row {
        const char* program;
        int status;
        std::string out;  // a line standard output holds, or empty for none
        std::string err;  // a line standard error holds, or empty for none
    };
    const Row rows[] = {
        {"woordreeks", 2, "",
         "woordreeks: takes no arguments ('--version'): it works in the folder it is started "
         "in, so start it there: cd FOLDER && woordreeks"},
        {"woordreeks-check", 2, "Could not look: the folder --version does not exist.", ""},
        {"woordreeks-export", 2, "", "woordreeks-export: cannot read --version: File not found"},
    };
    const TempDir work;
    for (const Program& program : Programs()) {
        for (const Row& row : rows) {
            if (std::string(row.program) != program.name) {
                continue;
            }
            SCOPED_TRACE(program.name);
            const ToolRun run = RunTool(program.path, {"--", "--version"}, {work.path()});
            EXPECT_EQ(run.status, row.status) << Describe(run);
            for (const auto& [expected, text] : {std::pair{row.out, run.out}, {row.err, run.err}}) {
                if (expected.empty()) {
                    EXPECT_EQ(text, "") << Describe(run);
                } else {
                    const std::vector<std::string> lines = Lines(text);
                    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end())
                        << Describe(run);
                }
            }
        }
    }
}

}  // namespace
}  // namespace woordreeks::testing
