// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/Report.h"

#include "core/AnswerFile.h"
#include "core/SheetFiles.h"
#include "export/AnswerFileReader.h"
#include "export/ExportMessages.h"
#include "export/OutputPath.h"
#include "export/ReportPage.h"
#include "export/ResultsTable.h"
#include "export/SheetPairing.h"
#include "export/StudyData.h"
#include "platform/Console.h"
#include "platform/Inspection.h"
#include "platform/IoError.h"
#include "platform/OpenInBrowser.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

#ifndef WOORDREEKS_VERSION
#define WOORDREEKS_VERSION "unknown"
#endif

namespace woordreeks {
namespace {

constexpr int Written = 0;
constexpr int CouldNotRun = 2;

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

// One read of a file for the page: at most limit bytes, counted and
// digested, so that a later read can tell whether it had the bytes of the
// first. A save may append meanwhile; the page is of the bytes first read.
class ReadOfFile final : public ByteSource {
  public:
    ReadOfFile(ByteSource& file, std::int64_t limit) : file_(file), limit_(limit) {}

    std::size_t ReadSome(std::span<char> buf) override {
        const std::int64_t left = limit_ - count_;
        if (static_cast<std::uint64_t>(left) < buf.size()) {
            buf = buf.first(static_cast<std::size_t>(left));
        }
        const std::size_t got = buf.empty() ? 0 : file_.ReadSome(buf);
        count_ += static_cast<std::int64_t>(got);
        digest_.Add({buf.data(), got});
        return got;
    }
    std::int64_t Count() const { return count_; }
    const TextDigest& Digest() const { return digest_; }

  private:
    ByteSource& file_;
    std::int64_t limit_;
    std::int64_t count_ = 0;
    TextDigest digest_;
};

// A file read again was not the one first read: changed by hand, or
// rolled back.
class FileChanged final : public std::runtime_error {
  public:
    explicit FileChanged(const std::string& name)
        : std::runtime_error(name +
                             " changed while it was read, so the page would not match "
                             "it: run woordreeks-export --report again") {}
};

// The sheets of antwoord.txt in the order of the file, scored as asked.
std::optional<AnswerRow> NextAnswer(AnswerFileReader& reader, Rescore rescore, int tolerance) {
    while (std::optional<AnswerFileEntry> entry = reader.Next()) {
        if (const SheetLine* sheet = std::get_if<SheetLine>(&*entry)) {
            return AnswerRowOf(sheet->line, sheet->sheet, rescore, tolerance);
        }
    }
    return std::nullopt;
}

// The two files of the study: surveyed once, then walked side by side as
// often as the page needs, each time from the first byte to where the
// survey stopped.
class StudyFiles final : public SheetRows {
  public:
    StudyFiles(InspectedFile& results, InspectedFile* answers, const SheetFiles& names,
               int tolerance)
        : results_(results), answers_(answers), names_(names), tolerance_(tolerance) {}

    // Feeds the builder every line of both files, and samples the sheets
    // for the anchors of the walks.
    void Survey(StudyBuilder& builder) {
        AnchorSampler sampler;
        {
            ReadOfFile read(results_, std::numeric_limits<std::int64_t>::max());
            ResultsTableReader reader(read);
            while (std::optional<ResultsRow> row = reader.Next()) {
                builder.AddResultsRow(*row);
                if (row->scores) {
                    sampler.AddResults(row->digest);
                }
            }
            resultsRead_ = {read.Count(), read.Digest()};
        }
        if (answers_ != nullptr) {
            ReadOfFile read(*answers_, std::numeric_limits<std::int64_t>::max());
            AnswerFileReader reader(read);
            while (std::optional<AnswerFileEntry> entry = reader.Next()) {
                if (const SheetLine* sheet = std::get_if<SheetLine>(&*entry)) {
                    builder.AddAnswerSheet(sheet->line, sheet->sheet);
                    sampler.AddAnswer(ResultsLineOf(sheet->sheet));
                } else {
                    const SkippedLine& skipped = std::get<SkippedLine>(*entry);
                    builder.AddDamagedAnswerLine(skipped.line,
                                                 SkippedLineMessage(names_.answerFile, skipped));
                }
            }
            answersRead_ = {read.Count(), read.Digest()};
        }
        builder.SetBytesRead(resultsRead_.bytes, answersRead_.bytes);
        anchors_ = sampler.Join();
    }

    // Walks both files side by side. Throws IoError when reading fails, and
    // FileChanged when a file's bytes are not those of the survey.
    void Walk(Rescore rescore, const SheetWalk::OnResults& onResults,
              const SheetWalk::OnAnswerAlone& onAnswerAlone) {
        results_.Rewind();
        ReadOfFile resultsRead(results_, resultsRead_.bytes);
        ResultsTableReader results(resultsRead);
        std::optional<ReadOfFile> answersRead;
        std::optional<AnswerFileReader> answers;
        if (answers_ != nullptr) {
            answers_->Rewind();
            answersRead.emplace(*answers_, answersRead_.bytes);
            answers.emplace(*answersRead);
        }
        SheetWalk(anchors_).Run([&] { return results.Next(); },
                                [&]() -> std::optional<AnswerRow> {
                                    return answers ? NextAnswer(*answers, rescore, tolerance_)
                                                   : std::nullopt;
                                },
                                onResults, onAnswerAlone);
        // The walk reads both files to the end of what the survey read.
        if (Read{resultsRead.Count(), resultsRead.Digest()} != resultsRead_) {
            throw FileChanged(names_.resultsTable);
        }
        if (answers) {
            if (Read{answersRead->Count(), answersRead->Digest()} != answersRead_) {
                throw FileChanged(names_.answerFile);
            }
        }
    }

    // Once the walk of the health section has counted them.
    void SetAnswersAlone(std::int64_t count) { answersAlone_ = count; }

    void ForEach(bool tolerant, const std::function<void(const SheetRow&)>& row) override {
        const Rescore rescore = tolerant ? Rescore::AlsoTolerant : Rescore::Recomputed;
        Walk(
            rescore,
            [&](const ResultsRow& results, const AnswerRow* partner) {
                row(SheetRowOf(results, partner));
            },
            [](const AnswerRow&) {});
        // The typed-words lines without a results line come after all the
        // results lines: a walk of their own.
        if (answersAlone_ > 0) {
            Walk(
                rescore, [](const ResultsRow&, const AnswerRow*) {},
                [&](const AnswerRow& answer) { row(SheetRowOf(answer)); });
        }
    }

  private:
    struct Read {
        std::int64_t bytes = 0;
        TextDigest digest;
        friend bool operator==(const Read&, const Read&) = default;
    };

    InspectedFile& results_;
    InspectedFile* answers_;
    const SheetFiles& names_;
    int tolerance_;
    Read resultsRead_;
    Read answersRead_;
    Anchors anchors_;
    std::int64_t answersAlone_ = 0;
};

std::string CannotRead(const ReportCommand& command, const IoError& error) {
    return "cannot read the files in " +
           (command.folder.empty() ? std::string("the working folder") : command.folder) + ": " +
           error.what();
}

std::string CannotMake(const FileChanged& changed) {
    return std::string("cannot make the page: ") + changed.what();
}

// The two files the page is made from, open read-only; no answers where the
// folder keeps no typed words.
struct ReportInputs {
    std::unique_ptr<InspectedFile> results;
    std::unique_ptr<InspectedFile> answers;
};

// Opens both; the message where one cannot be read, where the table is not
// there, or where output names one of them.
std::variant<ReportInputs, std::string> OpenInputs(const std::string& resultsPath,
                                                   const std::string& answersPath,
                                                   const std::string& output) {
    auto results = OpenInput(resultsPath);
    if (std::string* error = std::get_if<std::string>(&results)) {
        return std::move(*error);
    }
    if (!std::get<0>(results)) {
        return "cannot read " + resultsPath + ": " + IoError::MessageFor(io_code::FileNotFound);
    }
    auto answers = OpenInput(answersPath);
    if (std::string* error = std::get_if<std::string>(&answers)) {
        return std::move(*error);
    }
    for (const std::string& input : {resultsPath, answersPath}) {
        if (SameFile(output, input)) {
            return "the page may not be written over " + input + ", a file it is made from";
        }
    }
    return ReportInputs{std::move(std::get<0>(results)), std::move(std::get<0>(answers))};
}

// Reads what the page's summaries need: the survey of each file, then the
// pairs and the lines with another field count than most, for the study and
// the health sections, which come first. The message where a file could not
// be read or changed meanwhile.
std::optional<std::string> ReadStudy(StudyFiles& files, StudyBuilder& builder, bool hasAnswers,
                                     const ReportCommand& command) {
    try {
        files.Survey(builder);
        if (hasAnswers || builder.FieldCountsDiffer()) {
            files.Walk(
                Rescore::None,
                [&](const ResultsRow& row, const AnswerRow* partner) {
                    builder.AddPairedResultsRow(row, partner != nullptr);
                },
                [&](const AnswerRow& answer) { builder.AddAnswerWithoutResults(answer.line); });
        }
    } catch (const IoError& error) {
        return CannotRead(command, error);
    } catch (const FileChanged& changed) {
        return CannotMake(changed);
    }
    return std::nullopt;
}

// Writes the page to output, replacing what is there. The sheets tables read
// the files again while the page is written; a page cut short there is taken
// away rather than left looking whole. The message where it went wrong.
std::optional<std::string> WritePage(const Study& study, StudyFiles& files,
                                     const std::string& output, const ReportCommand& command) {
    std::ofstream page(Utf8Path(output), std::ios::binary | std::ios::trunc);
    if (!page.is_open()) {
        return "cannot write the page to " + output;
    }
    std::optional<std::string> readFailed;
    try {
        WriteReportPage(study, files, [&](std::string_view bytes) {
            page.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        });
    } catch (const IoError& error) {
        readFailed = CannotRead(command, error);
    } catch (const FileChanged& changed) {
        readFailed = CannotMake(changed);
    }
    page.close();
    if (readFailed) {
        std::error_code ignored;
        std::filesystem::remove(Utf8Path(output), ignored);
        return readFailed;
    }
    if (page.fail()) {
        return "the page could not be written whole to " + output;
    }
    return std::nullopt;
}

}  // namespace

int RunReport(const ReportCommand& command, const std::function<void(std::string_view)>& message) {
    const SheetFiles names;
    const std::string resultsPath = InFolder(command.folder, names.resultsTable);
    const std::string answersPath = InFolder(command.folder, names.answerFile);
    const std::string output =
        command.output.empty() ? InFolder(command.folder, ReportFileName) : command.output;

    auto opened = OpenInputs(resultsPath, answersPath, output);
    if (const std::string* error = std::get_if<std::string>(&opened)) {
        message(*error);
        return CouldNotRun;
    }
    InspectedFile& resultsFile = *std::get<ReportInputs>(opened).results;
    InspectedFile* answersFile = std::get<ReportInputs>(opened).answers.get();

    StudyBuilder builder({names.resultsTable, true, 0},
                         {names.answerFile, answersFile != nullptr, 0}, WOORDREEKS_VERSION,
                         command.tolerance);
    StudyFiles files(resultsFile, answersFile, names, command.tolerance);
    if (const auto failed = ReadStudy(files, builder, answersFile != nullptr, command)) {
        message(*failed);
        return CouldNotRun;
    }
    const Study study = builder.Finish();
    files.SetAnswersAlone(study.Health(HealthKind::WordsWithoutResults).count);
    if (const auto failed = WritePage(study, files, output, command)) {
        message(*failed);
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
