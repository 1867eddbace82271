// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/Report.h"

#include "core/AnswerFile.h"
#include "core/SheetFiles.h"
#include "export/AnswerFileReader.h"
#include "export/ExportMessages.h"
#include "export/OpenInBrowser.h"
#include "export/ReportPage.h"
#include "export/ResultsTable.h"
#include "export/StudyData.h"
#include "platform/Console.h"
#include "platform/Inspection.h"
#include "platform/IoError.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <variant>

#ifndef WOORDREEKS_VERSION
#define WOORDREEKS_VERSION "unknown"
#endif

namespace woordreeks {
namespace {

constexpr int Written = 0;
constexpr int CouldNotRun = 2;

std::filesystem::path Utf8Path(const std::string& path) {
    return std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(path.data()), path.size()));
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code missing;
    return std::filesystem::equivalent(Utf8Path(a), Utf8Path(b), missing);
}

std::string InFolder(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
}

// Opens path read-only for the report; an error text when it is no regular
// file that can be read.
std::variant<std::unique_ptr<InspectedFile>, std::string> OpenInput(const std::string& path) {
    try {
        auto file = std::make_unique<InspectedFile>(path);
        if (file->Kind() == FileKind::Folder) {
            return "cannot read " + path + ": it is a folder";
        }
        if (file->Kind() != FileKind::Regular) {
            return "cannot read " + path + ": it is not a regular file";
        }
        return file;
    } catch (const IoError& error) {
        if (error.Code() == io_code::FileNotFound) {
            return std::unique_ptr<InspectedFile>();
        }
        return "cannot read " + path + ": " + error.what();
    }
}

// A source that counts the bytes taken from it: the page gives the sizes it
// read, not those at the open, as a save may append meanwhile.
class CountedSource final : public ByteSource {
  public:
    explicit CountedSource(ByteSource& source) : source_(source) {}

    std::size_t ReadSome(std::span<char> buf) override {
        const std::size_t got = source_.ReadSome(buf);
        count_ += static_cast<std::int64_t>(got);
        return got;
    }
    std::int64_t Count() const { return count_; }

  private:
    ByteSource& source_;
    std::int64_t count_ = 0;
};

// Feeds the builder the sheets of antwoord.txt, one line at a time as the
// export's tables read them, and the export's message for each line that
// makes none.
void ReadAnswerFile(ByteSource& source, const std::string& name, StudyBuilder& builder) {
    AnswerFileReader reader(source);
    while (std::optional<AnswerFileEntry> entry = reader.Next()) {
        if (const SheetLine* sheet = std::get_if<SheetLine>(&*entry)) {
            builder.AddAnswerSheet(sheet->line, sheet->sheet);
        } else {
            const SkippedLine& skipped = std::get<SkippedLine>(*entry);
            builder.AddDamagedAnswerLine(skipped.line, SkippedLineMessage(name, skipped));
        }
    }
}

}  // namespace

int RunReport(const ReportCommand& command, const std::function<void(std::string_view)>& message) {
    const SheetFiles names;
    const std::string resultsPath = InFolder(command.folder, names.resultsTable);
    const std::string answersPath = InFolder(command.folder, names.answerFile);
    const std::string output =
        command.output.empty() ? InFolder(command.folder, ReportFileName) : command.output;

    auto results = OpenInput(resultsPath);
    if (const std::string* error = std::get_if<std::string>(&results)) {
        message(*error);
        return CouldNotRun;
    }
    if (!std::get<0>(results)) {
        message("cannot read " + resultsPath + ": " + IoError::MessageFor(io_code::FileNotFound));
        return CouldNotRun;
    }
    auto answers = OpenInput(answersPath);
    if (const std::string* error = std::get_if<std::string>(&answers)) {
        message(*error);
        return CouldNotRun;
    }
    InspectedFile& resultsFile = *std::get<0>(results);
    InspectedFile* answersFile = std::get<0>(answers).get();
    for (const std::string& input : {resultsPath, answersPath}) {
        if (SameFile(output, input)) {
            message("the page may not be written over " + input + ", a file it is made from");
            return CouldNotRun;
        }
    }

    StudyBuilder builder({names.resultsTable, true, 0},
                         {names.answerFile, answersFile != nullptr, 0}, WOORDREEKS_VERSION,
                         command.tolerance);
    try {
        const std::int64_t resultsBytes = ReadResultsTable(
            resultsFile, [&](ResultsRow row) { builder.AddResultsRow(std::move(row)); });
        std::int64_t answerBytes = 0;
        if (answersFile != nullptr) {
            CountedSource counted(*answersFile);
            ReadAnswerFile(counted, names.answerFile, builder);
            answerBytes = counted.Count();
        }
        builder.SetBytesRead(resultsBytes, answerBytes);
    } catch (const IoError& error) {
        message("cannot read the files in " +
                (command.folder.empty() ? std::string("the working folder") : command.folder) +
                ": " + error.what());
        return CouldNotRun;
    }
    const Study study = builder.Finish();

    std::ofstream page(Utf8Path(output), std::ios::binary | std::ios::trunc);
    if (!page.is_open()) {
        message("cannot write the page to " + output);
        return CouldNotRun;
    }
    WriteReportPage(study, [&](std::string_view bytes) {
        page.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    });
    page.close();
    if (page.fail()) {
        message("the page could not be written whole to " + output);
        return CouldNotRun;
    }
    message("wrote " + AbsolutePath(output));
    if (command.open) {
        const std::string failed = OpenInBrowser(output);
        if (!failed.empty()) {
            message("cannot open " + output + ": " + failed);
            return CouldNotRun;
        }
    }
    return Written;
}

}  // namespace woordreeks
