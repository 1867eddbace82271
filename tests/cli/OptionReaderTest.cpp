// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/OptionReader.h"
#include "cli/Replies.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace woordreeks::cli {
namespace {

// A table with each kind of option the programs have: a flag, a value with
// two spellings, and a one-dash name with a value as Qt's, which takes its
// value only as the next argument.
constexpr Option Table[] = {
    {"--flag"},
    {"-o", "--output", true},
    {"-platform", "--platform", true, false},
};

CommandLine RunWith(std::vector<GivenOption> options, std::vector<std::string> operands) {
    CommandLine read;
    read.options = std::move(options);
    read.operands = std::move(operands);
    return read;
}

CommandLine Decided(Request request, std::string problem = {}) {
    CommandLine read;
    read.request = request;
    read.problem = std::move(problem);
    return read;
}

TEST(OptionReaderTest, ReadsTheArgumentsInOrder) {
    struct Row {
        const char* name;
        std::vector<std::string> args;
        CommandLine read;
    };
    const Row rows[] = {
        {"nothing", {}, RunWith({}, {})},
        {"operands and a flag", {"a", "--flag", "b"}, RunWith({{"--flag", ""}}, {"a", "b"})},
        {"a value as the next argument", {"-o", "t.csv"}, RunWith({{"-o", "t.csv"}}, {})},
        {"the second spelling, after =", {"--output=t.csv"}, RunWith({{"-o", "t.csv"}}, {})},
        {"an empty value after =", {"--output="}, RunWith({{"-o", ""}}, {})},
        {"a value that looks like an option", {"-o", "--help"}, RunWith({{"-o", "--help"}}, {})},
        {"a value with = in it", {"--output=a=b"}, RunWith({{"-o", "a=b"}}, {})},
        {"a one-dash name with a value",
         {"-platform", "offscreen", "x"},
         RunWith({{"-platform", "offscreen"}}, {"x"})},
        {"an option twice stays twice",
         {"-o", "a", "-o", "b"},
         RunWith({{"-o", "a"}, {"-o", "b"}}, {})},
        {"a lone dash is an operand", {"-"}, RunWith({}, {"-"})},
        {"an empty argument is an operand", {""}, RunWith({}, {""})},
        {"-- ends the options",
         {"--flag", "--", "--version", "-o", "--"},
         RunWith({{"--flag", ""}}, {"--version", "-o", "--"})},
        {"--help", {"--help"}, Decided(Request::Help)},
        {"-h", {"-h"}, Decided(Request::Help)},
        {"--version", {"--version"}, Decided(Request::Version)},
        {"help first of two", {"--help", "--version"}, Decided(Request::Help)},
        {"version first of two", {"--version", "-h"}, Decided(Request::Version)},
        {"help after operands and options",
         {"a", "-o", "t.csv", "b", "--help"},
         Decided(Request::Help)},
        {"help before an unknown option", {"--help", "--bogus"}, Decided(Request::Help)},
        {"an unknown option before help",
         {"--bogus", "--help"},
         Decided(Request::Misuse, "unrecognized option '--bogus'")},
        {"an unknown one-dash option",
         {"a", "-style", "Fusion"},
         Decided(Request::Misuse, "unrecognized option '-style'")},
        {"options run together", {"-ho"}, Decided(Request::Misuse, "unrecognized option '-ho'")},
        {"an abbreviation", {"--fl"}, Decided(Request::Misuse, "unrecognized option '--fl'")},
        {"an unknown option with a value",
         {"--bogus=1"},
         Decided(Request::Misuse, "unrecognized option '--bogus=1'")},
        {"= after a name whose value must come apart",
         {"--platform=offscreen"},
         Decided(Request::Misuse, "unrecognized option '--platform=offscreen'")},
        {"= after a one-dash name",
         {"-o=t.csv"},
         Decided(Request::Misuse, "unrecognized option '-o=t.csv'")},
        {"a value at the end",
         {"a", "--output"},
         Decided(Request::Misuse, "option '--output' requires an argument")},
        {"a value to a flag",
         {"--flag=yes"},
         Decided(Request::Misuse, "option '--flag' doesn't allow an argument")},
        {"a value to --help",
         {"--help=yes"},
         Decided(Request::Misuse, "option '--help' doesn't allow an argument")},
        {"an option after -- is no misuse", {"--", "--bogus"}, RunWith({}, {"--bogus"})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ReadCommandLine(Table, row.args), row.read);
    }
}

TEST(OptionReaderTest, RepliesSayTheSameForEveryProgram) {
    constexpr const char* Usage[] = {"usage: tool [-o FILE] INPUT", "       tool --other"};
    constexpr const char* Description[] = {"Does a thing.", "  -h, --help  this text"};
    const ProgramText text{"tool", Usage, Description};
    const std::string version = "tool " + std::string(ProjectVersion());
    struct Row {
        const char* name;
        std::vector<std::string> args;
        std::optional<Reply> reply;
    };
    const Row rows[] = {
        {"a run", {"in.txt"}, std::nullopt},
        {"help",
         {"--help"},
         Reply{false,
               {"usage: tool [-o FILE] INPUT", "       tool --other", "Does a thing.",
                "  -h, --help  this text"},
               0}},
        {"version", {"--version"}, Reply{false, {version}, 0}},
        {"an unknown option",
         {"--bogus"},
         Reply{true,
               {"tool: unrecognized option '--bogus'", "usage: tool [-o FILE] INPUT",
                "       tool --other"},
               MisuseStatus}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(StandardReply(text, ReadCommandLine(Table, row.args)), row.reply);
    }
}

}  // namespace
}  // namespace woordreeks::cli
