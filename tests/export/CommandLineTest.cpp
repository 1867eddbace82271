// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/CommandLine.h"

#include "cli/Replies.h"
#include "export/AnswerFileReader.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace woordreeks {
namespace {

ExportCommand Command(std::string input, std::string output = "", TableKind table = TableKind::Long,
                      int tolerance = 1, bool fold = false) {
    return {std::move(input), std::move(output), {table, tolerance, fold}};
}

TEST(ParseCommandLineTest, ReadsWhatIsAskedFor) {
    struct Row {
        const char* name;
        std::vector<std::string> args;
        ParsedCommandLine parsed;
    };
    const Row rows[] = {
        {"the long table to standard output", {"antwoord.txt"}, Command("antwoord.txt")},
        {"to a file", {"-o", "long.csv", "antwoord.txt"}, Command("antwoord.txt", "long.csv")},
        {"--output=",
         {"antwoord.txt", "--output=lab/long.csv"},
         Command("antwoord.txt", "lab/long.csv")},
        {"per sheet", {"--per-sheet", "a.txt"}, Command("a.txt", "", TableKind::PerSheet)},
        {"per sheet at tolerance 0",
         {"a.txt", "--per-sheet", "--tolerance", "0"},
         Command("a.txt", "", TableKind::PerSheet, 0)},
        {"--tolerance=",
         {"--tolerance=3", "--per-sheet", "a.txt"},
         Command("a.txt", "", TableKind::PerSheet, 3)},
        {"per sheet with the folded scores",
         {"--fold", "--per-sheet", "--tolerance=2", "a.txt"},
         Command("a.txt", "", TableKind::PerSheet, 2, true)},
        {"the folded scores without --per-sheet",
         {"--fold", "a.txt"},
         UsageError{"--fold is for the scores of --per-sheet"}},
        {"a name that begins with a dash, after --",
         {"--", "-antwoord.txt"},
         Command("-antwoord.txt")},
        {"help", {"--help"}, HelpRequest{}},
        {"help among other arguments", {"a.txt", "-h"}, HelpRequest{}},
        {"help before a wrong tolerance",
         {"--per-sheet", "--help", "--tolerance", "x", "a.txt"},
         HelpRequest{}},
        {"version", {"a.txt", "--version"}, VersionRequest{}},
        {"version named before help", {"--version", "--help"}, VersionRequest{}},
        {"nothing", {}, UsageError{"no file to export is given"}},
        {"two files", {"a.txt", "b.txt"}, UsageError{"one file at a time: a.txt and b.txt"}},
        {"an unknown option", {"--long", "a.txt"}, UsageError{"unrecognized option '--long'"}},
        {"an option without its value",
         {"a.txt", "-o"},
         UsageError{"option '-o' requires an argument"}},
        {"a tolerance that is no number",
         {"--per-sheet", "--tolerance", "one", "a.txt"},
         UsageError{"--tolerance takes a whole number from 0 up, not 'one'"}},
        {"a negative tolerance",
         {"--per-sheet", "--tolerance=-1", "a.txt"},
         UsageError{"--tolerance takes a whole number from 0 up, not '-1'"}},
        {"a tolerance without --per-sheet",
         {"--tolerance", "2", "a.txt"},
         UsageError{"--tolerance is for the tolerant scores of --per-sheet or --report"}},
        {"the report of the working folder", {"--report"}, ReportCommand{}},
        {"the report of a folder, opened, at tolerance 2",
         {"--report", "lab", "--open", "--tolerance=2"},
         ReportCommand{"lab", "", 2, true}},
        {"the report into a file", {"-o", "r.html", "--report"}, ReportCommand{"", "r.html"}},
        {"the report of two folders",
         {"--report", "a", "b"},
         UsageError{"one folder at a time: a and b"}},
        {"the report and the per-sheet table",
         {"--report", "--per-sheet"},
         UsageError{"--report and --per-sheet are two outputs: one at a time"}},
        {"--open without --report",
         {"--open", "a.txt"},
         UsageError{"--open is for the page of --report"}},
        {"the report written over a program file",
         {"--report", "-o", "lab/KETRES.TXT"},
         UsageError{
             "the page may not be written to lab/KETRES.TXT, a name of the program's own files"}},
        {"the report written over a program file, -o first",
         {"-o", "antwoord.txt", "--report"},
         UsageError{
             "the page may not be written to antwoord.txt, a name of the program's own files"}},
        {"two outputs",
         {"-o", "a.csv", "-o", "b.csv", "a.txt"},
         UsageError{"the output is given twice"}},
        {"an empty output name",
         {"--output=", "a.txt"},
         UsageError{"the output file name is empty"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ParseCommandLine(row.args), row.parsed);
    }
}

TEST(ParseCommandLineTest, NeverWritesOverTheProgramsOwnFiles) {
    for (const char* output : {"antwoord.txt", "lab/ANTWOORD.TXT", "lab\\Ketres.txt",
                               "/home/lab/vketres.txt", "corword.txt"}) {
        SCOPED_TRACE(output);
        const ParsedCommandLine parsed = ParseCommandLine({"-o", output, "sheets.txt"});
        const UsageError* error = std::get_if<UsageError>(&parsed);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->what, std::string("the table may not be written to ") + output +
                                   ", a name of the program's own files");
    }
    EXPECT_TRUE(
        std::holds_alternative<ExportCommand>(ParseCommandLine({"-o", "antwoord.csv", "a.txt"})));
}

TEST(HelpTextTest, NamesEveryOptionAndTheLineLimit) {
    const cli::ProgramText& text = ExportProgramText();
    for (const char* wanted :
         {"--per-sheet", "--tolerance N", "--fold", "-o FILE", AnswerLineLimitText}) {
        SCOPED_TRACE(wanted);
        bool inUsage = false;
        bool described = false;
        for (const char* line : text.usage) {
            inUsage = inUsage || std::string_view(line).find(wanted) != std::string_view::npos;
        }
        for (const char* line : text.description) {
            described = described || std::string_view(line).find(wanted) != std::string_view::npos;
        }
        EXPECT_TRUE(described);
        EXPECT_EQ(inUsage, wanted != std::string_view(AnswerLineLimitText));
    }
}

}  // namespace
}  // namespace woordreeks
