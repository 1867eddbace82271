// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/Report.h"

#include "core/AnswerFile.h"
#include "core/CsvRecords.h"
#include "core/SheetFiles.h"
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

std::string ReadAll(ByteSource& source) {
    std::string bytes;
    std::array<char, 64 * 1024> block{};
    for (std::size_t got; (got = source.ReadSome(block)) > 0;) {
        bytes.append(block.data(), got);
    }
    return bytes;
}

// Feeds the builder the sheets of antwoord.txt, and a message for each line
// that makes none, as the export's tables read them.
void ReadAnswerFile(std::string_view bytes, const std::string& name, StudyBuilder& builder) {
    CsvReader reader(bytes);
    while (std::optional<CsvRecord> record = reader.Next()) {
        SkippedLine skipped;
        skipped.line = record->firstLine;
        skipped.fieldCount = static_cast<int>(record->fields.size());
        std::variant<KeptSheet, SheetProblem> read = SheetProblem{};
        if (record->problem) {
            skipped.split = record->problem;
        } else {
            read = ReadKeptSheet(record->fields);
            if (const SheetProblem* problem = std::get_if<SheetProblem>(&read)) {
                skipped.sheet = *problem;
                if (problem->damage == SheetDamage::ScoreNotANumber) {
                    skipped.fieldText =
                        record->fields[static_cast<std::size_t>(problem->field - 1)];
                }
            }
        }
        if (skipped.split || skipped.sheet) {
            builder.AddDamagedAnswerLine(record->firstLine, SkippedLineMessage(name, skipped));
            reader.ResumeAfterFirstLine();
            continue;
        }
        builder.AddAnswerSheet(record->firstLine, std::get<KeptSheet>(read));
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

    FileFacts resultsFacts{names.resultsTable, true, 0};
    FileFacts answersFacts{names.answerFile, answersFile != nullptr, 0};
    std::optional<StudyBuilder> builder;
    try {
        // The sizes the reading finds, not those at the open: a save may
        // append meanwhile, and the page counts what it read.
        std::vector<ResultsRow> rows;
        resultsFacts.bytes =
            ReadResultsTable(resultsFile, [&](ResultsRow row) { rows.push_back(std::move(row)); });
        std::string answerBytes;
        if (answersFile != nullptr) {
            answerBytes = ReadAll(*answersFile);
            answersFacts.bytes = static_cast<std::int64_t>(answerBytes.size());
        }
        builder.emplace(resultsFacts, answersFacts, WOORDREEKS_VERSION, command.tolerance);
        for (ResultsRow& row : rows) {
            builder->AddResultsRow(std::move(row));
        }
        if (answersFile != nullptr) {
            ReadAnswerFile(answerBytes, names.answerFile, *builder);
        }
    } catch (const IoError& error) {
        message("cannot read the files in " +
                (command.folder.empty() ? std::string("the working folder") : command.folder) +
                ": " + error.what());
        return CouldNotRun;
    }
    const Study study = builder->Finish();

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
