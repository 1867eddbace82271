// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ExportTool.h"

#include "export/CommandLine.h"
#include "export/ExportTables.h"
#include "export/OutputPath.h"
#include "export/Report.h"
#include "export/StandardOutput.h"
#include "platform/Console.h"
#include "platform/Inspection.h"
#include "platform/IoError.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace woordreeks {
namespace {

constexpr int AllExported = 0;
constexpr int SomeLeftOut = 1;
constexpr int CouldNotRun = 2;

void Error(std::string_view text) {
    WriteLine(Stream::Err, "woordreeks-export: " + std::string(text));
}

// The file, open for reading, or nothing after an error message. The open
// is the inspection's: read access only, no lock, every sharing allowed.
std::unique_ptr<InspectedFile> OpenInput(const std::string& path) {
    try {
        auto file = std::make_unique<InspectedFile>(path);
        if (file->Kind() == FileKind::Folder) {
            Error("cannot read " + path + ": it is a folder");
            return nullptr;
        }
        if (file->Kind() != FileKind::Regular) {
            Error("cannot read " + path + ": it is not a regular file");
            return nullptr;
        }
        return file;
    } catch (const IoError& error) {
        Error("cannot read " + path + ": " + error.what());
        return nullptr;
    }
}

// The open file, read from its first byte at every call.
class FileInput final : public AnswerFileInput {
  public:
    explicit FileInput(InspectedFile& file) : file_(file) {}
    ByteSource& FromStart() override {
        if (started_) {
            file_.Rewind();
        }
        started_ = true;
        return file_;
    }

  private:
    InspectedFile& file_;
    bool started_ = false;
};

// Where the table goes: the output file, or standard output.
class TableOutput {
  public:
    explicit TableOutput(const std::string& path) : path_(path) {
        if (!path_.empty()) {
            file_.open(Utf8Path(path_), std::ios::binary | std::ios::trunc);
            ok_ = file_.is_open();
        }
    }

    bool Opened() const { return ok_; }

    void Write(std::string_view bytes) {
        if (!ok_) {
            return;
        }
        if (path_.empty()) {
            ok_ = WriteStandardOutput(bytes);
        } else {
            ok_ = static_cast<bool>(
                file_.write(bytes.data(), static_cast<std::streamsize>(bytes.size())));
        }
    }

    // Whether every byte reached the file or standard output.
    bool Finish() {
        if (path_.empty()) {
            return FlushStandardOutput() && ok_;
        }
        file_.close();
        return ok_ && !file_.fail();
    }

  private:
    std::string path_;
    std::ofstream file_;
    bool ok_ = true;
};

}  // namespace

int RunExport(const std::vector<std::string>& args) {
    const ParsedCommandLine parsed = ParseCommandLine(args);
    if (const ReportCommand* report = std::get_if<ReportCommand>(&parsed)) {
        return RunReport(*report, [](std::string_view text) { Error(text); });
    }
    if (!std::holds_alternative<ExportCommand>(parsed)) {
        const cli::ProgramText& text = ExportProgramText();
        const cli::Reply reply = std::holds_alternative<HelpRequest>(parsed) ? cli::HelpReply(text)
                                 : std::holds_alternative<VersionRequest>(parsed)
                                     ? cli::VersionReply(text.name)
                                     : cli::MisuseReply(text, std::get<UsageError>(parsed).what);
        for (const std::string& line : reply.lines) {
            WriteLine(reply.toStandardError ? Stream::Err : Stream::Out, line);
        }
        return reply.status;
    }
    const ExportCommand& command = std::get<ExportCommand>(parsed);
    const std::unique_ptr<InspectedFile> input = OpenInput(command.input);
    if (!input) {
        return CouldNotRun;
    }
    if (!command.output.empty() && SameFile(command.output, command.input)) {
        Error("the table may not be written over " + command.input + ", the file it is made from");
        return CouldNotRun;
    }
    TableOutput output(command.output);
    if (!output.Opened()) {
        Error("cannot write the table to " + command.output);
        return CouldNotRun;
    }
    FileInput file(*input);
    ExportCounts counts;
    try {
        counts =
            ExportAnswerFile(file, command.input, command.options,
                             {[&](std::string_view table) { output.Write(table); },
                              [](std::string_view message) { WriteLine(Stream::Err, message); }});
    } catch (const IoError& error) {
        output.Finish();
        Error("cannot read " + command.input + ": " + error.what() + "; the table is not whole");
        return CouldNotRun;
    }
    if (!output.Finish()) {
        Error("the table could not be written whole to " +
              (command.output.empty() ? std::string("standard output") : command.output));
        return CouldNotRun;
    }
    if (counts.changedWhileRead) {
        return CouldNotRun;
    }
    return counts.skipped > 0 ? SomeLeftOut : AllExported;
}

}  // namespace woordreeks
