// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/AnswerFile.h"
#include "core/Scoring.h"
#include "export/ReportStatistics.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What the study report shows, gathered one line at a time from ketres.txt
// and antwoord.txt.
namespace woordreeks {

// The length and a 64-bit FNV-1a hash of a text fed in pieces: two lines are
// taken as equal when both agree, so that a line of any length is compared
// without being kept.
class TextDigest {
  public:
    void Add(std::string_view bytes);
    std::int64_t Length() const { return length_; }
    friend bool operator==(const TextDigest&, const TextDigest&) = default;
    friend auto operator<=>(const TextDigest&, const TextDigest&) = default;

  private:
    std::int64_t length_ = 0;
    std::uint64_t hash_ = 0xcbf29ce484222325u;
};

// A cell that a spreadsheet would take as a formula: where, and its first
// bytes (Windows-1252).
struct FormulaCell {
    std::int64_t field;
    std::string head;
};

// One line of the results table, as the reader of ketres.txt sees it.
struct ResultsRow {
    std::int64_t line = 0;    // from 1
    std::int64_t fields = 0;  // every field followed by a comma; text after the last is one more
    std::optional<ScoreSet> scores;     // the last six fields, where they are whole numbers
    std::string recordHead;             // the fields before the scores, at most RecordShown bytes
    bool recordCut = false;             // the record is longer than recordHead
    TextDigest digest;                  // of the line's text
    std::vector<FormulaCell> formulas;  // at most FormulasPerLine
};

// The longest record the sheets table shows, in bytes, and the most formula
// cells kept per line: enough to recognise a participant and a pattern.
inline constexpr std::size_t RecordShown = 120;
inline constexpr std::size_t FormulasPerLine = 4;

// What the data's health section lists.
enum class HealthKind {
    FieldCount,           // a results line with another field count than most
    NotAResultsLine,      // its last six fields are not whole numbers
    DoubledResultsLine,   // the same as the line before it
    ResultsWithoutWords,  // a results line with no typed-words line
    DamagedAnswerLine,    // a typed-words line that cannot be read
    DoubledAnswerLine,    // the same as the line before it
    WordsWithoutResults,  // a typed-words line with no results line
    ScoresDiffer,         // saved scores that the typed words do not give
    FormulaCell,          // a cell a spreadsheet takes as a formula
};
inline constexpr int HealthKindCount = 9;

struct HealthItem {
    std::string file;
    std::int64_t line;
    std::string finding;  // UTF-8
};

// The items of one kind: the first MostListed, and how many there were.
struct HealthList {
    std::vector<HealthItem> items;
    std::int64_t count = 0;
};
inline constexpr std::size_t MostListed = 50;

// One row of the sheets table: a results line and its typed-words line,
// either one alone where the other is missing.
struct SheetRow {
    std::int64_t resultsLine = 0;  // 0: none
    std::int64_t answerLine = 0;   // 0: none
    std::string record;            // UTF-8, cut to RecordShown bytes of the file
    bool recordCut = false;
    std::optional<ScoreSet> saved;       // ketres.txt's, else antwoord.txt's
    std::optional<ScoreSet> recomputed;  // from the typed words
    std::optional<ScoreSet> tolerant;    // from the typed words, slips forgiven
};

struct FileFacts {
    std::string name;
    bool present = false;
    std::int64_t bytes = 0;
};

// The right-position answers at each position of each set size, over a block
// (index 1 to 3) or all blocks (index 0): right[block][setSize][position] of
// trials[block][setSize], set sizes 2 to 6, positions 1 to set size.
struct SerialPosition {
    std::array<std::array<std::array<std::int64_t, 7>, 7>, 4> right{};
    std::array<std::array<std::int64_t, 7>, 4> trials{};
};

struct Study {
    FileFacts results;
    FileFacts answers;
    std::string version;
    int tolerance = 1;

    std::int64_t resultsLines = 0;   // lines of ketres.txt
    std::int64_t resultsSheets = 0;  // of them with six whole-number scores
    std::int64_t answerSheets = 0;   // lines of antwoord.txt read as sheets
    std::int64_t answerLinesLeftOut = 0;
    std::int64_t matched = 0;  // pairs of a results line and a typed-words line

    std::array<Distribution, ScoreCount> scores;  // of ketres.txt's sheets
    SerialPosition serial;
    std::array<HealthList, HealthKindCount> health;
    std::vector<SheetRow> sheets;
    // (answer, key word) as compared, each forgiven in its own box, and how often.
    std::map<std::pair<std::string, std::string>, std::int64_t> forgiven;

    const HealthList& Health(HealthKind kind) const {
        return health[static_cast<std::size_t>(kind)];
    }
};

// Gathers a study: the results table's lines, then the typed words' sheets,
// each in file order; Finish pairs them and counts what is odd.
class StudyBuilder {
  public:
    StudyBuilder(FileFacts results, FileFacts answers, std::string version, int tolerance);

    void AddResultsRow(ResultsRow row);
    // Scores the sheet by the program's own rules and by the tolerant re-score.
    void AddAnswerSheet(std::int64_t line, const KeptSheet& sheet);
    // A line of antwoord.txt that makes no sheet, with the export's message.
    void AddDamagedAnswerLine(std::int64_t line, std::string message);
    // The files' sizes as read.
    void SetBytesRead(std::int64_t results, std::int64_t answers);

    Study Finish();

  private:
    // The finding is made only for an item that is listed.
    void AddHealth(HealthKind kind, const std::string& file, std::int64_t line,
                   const std::function<std::string()>& finding);

    Study study_;  // its sheets: one per results line so far
    // The digest of each results line with scores, and its sheet's place.
    std::vector<std::pair<TextDigest, std::size_t>> resultsKeys_;
    std::vector<std::int64_t> resultsFields_;  // of each results line
    struct AnswerEntry {
        std::int64_t line;
        TextDigest resultsLine;  // of the results line its record and saved scores make
        SheetRow row;
    };
    std::vector<AnswerEntry> answers_;
    std::optional<TextDigest> lastResultsLine_;
    std::optional<std::int64_t> lastResultsNumber_;
    std::optional<KeptSheet> lastSheet_;
    std::int64_t lastSheetLine_ = 0;
};

}  // namespace woordreeks
