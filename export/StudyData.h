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
// and antwoord.txt, in memory that does not grow with the files.
namespace woordreeks {

// The length and a 64-bit FNV-1a hash of a text fed in pieces: two lines are
// taken as equal when both agree, so that a line of any length is compared
// without being kept.
class TextDigest {
  public:
    void Add(std::string_view bytes);
    std::int64_t Length() const { return length_; }
    std::uint64_t Hash() const { return hash_; }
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

// A sheet of antwoord.txt as the report carries it from line to line: what
// pairs it with its results line, and what the sheets table shows of it.
struct AnswerRow {
    std::int64_t line = 0;
    TextDigest resultsLine;  // of the results line that its record and saved scores make
    std::string record;      // Windows-1252, its lines joined by commas, at most RecordShown bytes
    bool recordCut = false;
    ScoreSet saved;
    std::optional<ScoreSet> recomputed;  // where asked for
    std::optional<ScoreSet> tolerant;    // where asked for
};

// Which scores an AnswerRow gets: none (to pair it only), the program's own,
// or those and the tolerant ones.
enum class Rescore { None, Recomputed, AlsoTolerant };

AnswerRow AnswerRowOf(std::int64_t line, const KeptSheet& sheet, Rescore rescore, int tolerance);

// The digest of the results line that the sheet's save wrote: its record's
// lines and its scores, each followed by a comma.
TextDigest ResultsLineOf(const KeptSheet& sheet);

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

// The row of a results line and its typed-words line, if it has one; the
// scores recomputed are the typed-words line's.
SheetRow SheetRowOf(const ResultsRow& results, const AnswerRow* answer);
// The row of a typed-words line without a results line.
SheetRow SheetRowOf(const AnswerRow& answer);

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

// What the tolerant re-score changes, over the sheets of antwoord.txt.
struct SpellingChange {
    std::int64_t sheets = 0;
    std::int64_t changed = 0;                        // sheets with another score
    std::array<std::int64_t, ScoreCount> raised{};   // sheets whose score changes
    std::array<std::int64_t, ScoreCount> rise{};     // the sum of the changes
    std::array<std::int64_t, ScoreCount> largest{};  // the largest change, 0 at least
};

// The (answer, key word) pairs as compared, each forgiven in its own box,
// and how often: exact counts of the first MostForgivenPairs different pairs
// to occur. A pair that comes once the table is full is not counted, and
// its answers are counted in leftOut, so that the page can say so.
inline constexpr std::size_t MostForgivenPairs = 65536;
struct ForgivenPairs {
    std::map<std::pair<std::string, std::string>, std::int64_t> counts;
    std::int64_t leftOut = 0;

    void Add(std::string answer, std::string key);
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
    SpellingChange spelling;
    ForgivenPairs forgiven;

    const HealthList& Health(HealthKind kind) const {
        return health[static_cast<std::size_t>(kind)];
    }
};

// Gathers a study in two reads: a survey of each file alone (the results
// table's lines, then the typed words' sheets, each in file order), then a
// walk through both side by side for what needs the pairs and the usual
// field count.
class StudyBuilder {
  public:
    StudyBuilder(FileFacts results, FileFacts answers, std::string version, int tolerance);

    // The survey.
    void AddResultsRow(const ResultsRow& row);
    // Scores the sheet by the program's own rules and by the tolerant re-score.
    void AddAnswerSheet(std::int64_t line, const KeptSheet& sheet);
    // A line of antwoord.txt that makes no sheet, with the export's message.
    void AddDamagedAnswerLine(std::int64_t line, std::string message);
    // The files' sizes as read.
    void SetBytesRead(std::int64_t results, std::int64_t answers);

    // Whether some results lines have another field count than the usual
    // one, which only a second read can name.
    bool FieldCountsDiffer() const { return linesWithFields_.size() > 1; }

    // The walk: each results line in order, with whether it has a
    // typed-words line; each typed-words line without one, in order.
    void AddPairedResultsRow(const ResultsRow& row, bool paired);
    void AddAnswerWithoutResults(std::int64_t line);

    Study Finish();

  private:
    // The finding is made only for an item that is listed.
    void AddHealth(HealthKind kind, const std::string& file, std::int64_t line,
                   const std::function<std::string()>& finding);

    Study study_;
    std::map<std::int64_t, std::int64_t> linesWithFields_;  // one entry per field count seen
    std::int64_t lastFields_ = 0;
    std::optional<std::int64_t> usualFields_;  // once the survey is over
    std::optional<TextDigest> lastResultsLine_;
    std::optional<std::int64_t> lastResultsNumber_;
    std::optional<KeptSheet> lastSheet_;
    std::int64_t lastSheetLine_ = 0;
};

}  // namespace woordreeks
