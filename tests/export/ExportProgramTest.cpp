// SPDX-License-Identifier: GPL-3.0-or-later
// The real woordreeks-export, as a researcher runs it.
#include "export/AnswerFileFixture.h"
#include "export/AnswerFileReader.h"
#include "export/ExportTables.h"
#include "platform/File.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace woordreeks::testing {
namespace {

namespace fs = std::filesystem;

// The Windows build copies the tool beside the test program, where the test
// looks for it.
ToolRun RunExportProgram(const std::vector<std::string>& args, const std::string& workingFolder) {
#ifdef _WIN32
    const std::string program = BesideTestProgram("woordreeks-export.exe");
#else
    const std::string program = EXPORT_BINARY;
#endif
    return RunTool(program, args, {workingFolder});
}

// What the export makes of bytes, made in this process.
std::string TableOf(std::string_view bytes, ExportOptions options = {}) {
    std::string table;
    ExportAnswerFile(bytes, "antwoord.txt", options,
                     {[&](std::string_view piece) { table += piece; }, [](std::string_view) {}});
    return table;
}

// A lab folder with an antwoord.txt of two sheets, the second line damaged
// when asked.
struct AnswerFolder {
    explicit AnswerFolder(bool damaged = false) {
        FixtureSheet second;
        second.record = {"P002", "caf\xE9"};
        bytes = FixtureLine({}) + (damaged ? "P00X,1,2\r\n" : "") + FixtureLine(second);
        dir.Write("antwoord.txt", bytes);
    }
    TempDir dir;
    std::string bytes;
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = text.substr(start, end - start);
        if (line.ends_with('\r')) {
            line.pop_back();
        }
        lines.push_back(line);
    }
    EXPECT_EQ(start, text.size()) << "the last line has no line end";
    return lines;
}

TEST(ExportProgramTest, WritesTheTablesToStandardOutputByteForByte) {
    const AnswerFolder folder;
    const ToolRun longRun = RunExportProgram({"antwoord.txt"}, folder.dir.path());
    EXPECT_EQ(longRun.status, 0);
    EXPECT_EQ(longRun.err, "");
    // CR LF as written, on every system: standard output is binary.
    EXPECT_EQ(longRun.out, TableOf(folder.bytes));

    const ToolRun perSheet =
        RunExportProgram({"--per-sheet", "--tolerance", "0", "antwoord.txt"}, folder.dir.path());
    EXPECT_EQ(perSheet.status, 0);
    EXPECT_EQ(perSheet.err, "");
    EXPECT_EQ(perSheet.out, TableOf(folder.bytes, {TableKind::PerSheet, 0}));
    EXPECT_EQ(folder.dir.Read("antwoord.txt"), folder.bytes);
}

TEST(ExportProgramTest, NamesADamagedLineAndExportsTheOthers) {
    const AnswerFolder folder(true);
    const ToolRun run = RunExportProgram({"antwoord.txt"}, folder.dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Lines(run.err),
              (std::vector<std::string>{
                  "antwoord.txt line 2: error: 3 fields, fewer than the 156 that end every line "
                  "(60 key words, 90 typed texts, 6 scores); the line is left out",
                  "antwoord.txt: 1 line left out, 2 sheets exported"}));
    EXPECT_EQ(run.out, TableOf(folder.bytes));
    EXPECT_EQ(Lines(run.out).size(), 1u + 2 * 90);
}

TEST(ExportProgramTest, WritesTheTableToAFileWhenAsked) {
    const AnswerFolder folder;
    // A name beyond the ANSI code page: the tool takes its arguments and
    // opens its output in Unicode on Windows.
    const std::string name = "tabel-\xC3\xA9\xC5\x82.csv";
    const ToolRun run = RunExportProgram({"-o", name, "antwoord.txt"}, folder.dir.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    const fs::path written =
        fs::path(folder.dir.path()) / fs::path(std::u8string(name.begin(), name.end()));
    ASSERT_TRUE(fs::is_regular_file(written)) << "no " << name;
    EXPECT_EQ(ReadFileBytes(written), TableOf(folder.bytes));
}

TEST(ExportProgramTest, ReadsTheFileWhileASaveHoldsItLocked) {
    const AnswerFolder folder;
    AppendFile save(folder.dir.File("antwoord.txt"));
    const ToolRun run = RunExportProgram({"antwoord.txt"}, folder.dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, TableOf(folder.bytes));
}

TEST(ExportProgramTest, ALongLineFormulaCellsAndFoldedScores) {
    FixtureSheet formula;
    formula.record = {"=SUM(1)"};
    FixtureSheet accented;
    accented.keyWords[0] = "CAF\xC9";
    accented.typed[0] = "caf\xE9";
    // Far over the limit, and read through in one piece: no line end in it.
    const std::string longLine = std::string(AnswerLineLimit + 100, 'x') + "\r\n";
    struct Row {
        const char* name;
        std::vector<std::string> args;
        ExportOptions options;
        std::string file;
        int status;
        std::vector<std::string> err;
    };
    const Row rows[] = {
        {"a line over the limit",
         {"antwoord.txt"},
         {},
         FixtureLine({}) + longLine + FixtureLine(accented),
         1,
         {"antwoord.txt line 2: error: the line is longer than 16 MiB, the most that "
          "woordreeks-export reads as one line (a saved sheet takes a few KB); the line is left "
          "out and the lines after it are read on their own",
          "antwoord.txt: 1 line left out, 2 sheets exported"}},
        {"cells that begin like a formula",
         {"--per-sheet", "antwoord.txt"},
         {TableKind::PerSheet, 1},
         FixtureLine(formula) + FixtureLine({}),
         0,
         {"antwoord.txt: warning: 1 cell of the table begins with =, +, - or @, which a "
          "spreadsheet that opens the table directly can take for a formula; the table holds the "
          "text as typed: to keep every cell as text, import the table as the researcher's guide "
          "(researcher-guide.md) says under \"Opening a table in a spreadsheet\""}},
        {"the folded scores",
         {"--per-sheet", "--fold", "antwoord.txt"},
         {TableKind::PerSheet, 1, true},
         FixtureLine(accented),
         0,
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        dir.Write("antwoord.txt", row.file);
        const ToolRun run = RunExportProgram(row.args, dir.path());
        EXPECT_EQ(run.status, row.status);
        EXPECT_EQ(Lines(run.err), row.err);
        EXPECT_EQ(run.out, TableOf(row.file, row.options));
    }
}

TEST(ExportProgramTest, UsageAndFilesThatCannotBeRead) {
    const AnswerFolder folder;
    fs::create_directory(fs::path(folder.dir.path()) / "map");
    struct Row {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::vector<std::string> err;
        std::string outStart;
    };
    const std::string usage =
        "usage: woordreeks-export [--per-sheet [--tolerance N] [--fold]] [-o FILE]";
    const std::string usageEnd = "                         ANTWOORD_FILE";
    const std::string reportUsage =
        "       woordreeks-export --report [--tolerance N] [--open] [-o FILE] [FOLDER]";
    const Row rows[] = {
        {"help", {"--help"}, 0, {}, usage},
        {"no file",
         {},
         2,
         {"woordreeks-export: no file to export is given", usage, usageEnd, reportUsage},
         ""},
        {"a wrong option",
         {"--tolerance", "2", "antwoord.txt"},
         2,
         {"woordreeks-export: --tolerance is for the tolerant scores of --per-sheet or --report",
          usage, usageEnd, reportUsage},
         ""},
        {"a missing file",
         {"weg.txt"},
         2,
         {"woordreeks-export: cannot read weg.txt: File not found"},
         ""},
        {"a folder", {"map"}, 2, {"woordreeks-export: cannot read map: it is a folder"}, ""},
        {"over the file it reads",
         {"-o", "antwoord.txt", "antwoord.txt"},
         2,
         {"woordreeks-export: the table may not be written to antwoord.txt, a name of the "
          "program's own files",
          usage, usageEnd, reportUsage},
         ""},
        {"into a folder that is not there",
         {"-o", "weg/tabel.csv", "antwoord.txt"},
         2,
         {"woordreeks-export: cannot write the table to weg/tabel.csv"},
         ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ToolRun run = RunExportProgram(row.args, folder.dir.path());
        EXPECT_EQ(run.status, row.status);
        EXPECT_EQ(Lines(run.err), row.err);
        EXPECT_TRUE(run.out.starts_with(row.outStart)) << run.out;
        EXPECT_EQ(folder.dir.Read("antwoord.txt"), folder.bytes);
    }
}

TEST(ExportProgramTest, NeverWritesOverTheFileItReadsUnderAnotherName) {
    TempDir dir;
    const std::string bytes = FixtureLine({});
    dir.Write("sheets.txt", bytes);
    fs::create_hard_link(fs::path(dir.File("sheets.txt")), fs::path(dir.File("linked.txt")));
    for (const char* output : {"./sheets.txt", "linked.txt"}) {
        SCOPED_TRACE(output);
        const ToolRun run = RunExportProgram({"-o", output, "sheets.txt"}, dir.path());
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(Lines(run.err),
                  std::vector<std::string>{"woordreeks-export: the table may not be written over "
                                           "sheets.txt, the file it is made from"});
        EXPECT_EQ(dir.Read("sheets.txt"), bytes);
    }
    // Any other file is replaced.
    dir.Write("table.csv", "old");
    const ToolRun run = RunExportProgram({"-o", "table.csv", "sheets.txt"}, dir.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(dir.Read("table.csv"), TableOf(bytes));
    EXPECT_EQ(dir.Read("sheets.txt"), bytes);
}

}  // namespace
}  // namespace woordreeks::testing
