// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/FolderCheck.h"

#include "check/LineScanner.h"
#include "check/SystemMends.h"
#include "core/AnswerKey.h"
#include "core/Answers.h"
#include "core/Scoring.h"
#include "core/SheetFiles.h"
#include "core/TestLayout.h"
#include "core/TextLines.h"
#include "core/Windows1252.h"
#include "core/Word10.h"
#include "platform/ByteSource.h"
#include "platform/Inspection.h"
#include "platform/IoError.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace woordreeks {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Past this many lines with the same kind of finding in one file, the rest
// are counted, not listed: one table with a wrong column should not bury the
// other findings.
constexpr int MostLinesListed = 10;

// The names the program's save opens.
const SheetFiles Names;
const char* const KeyFile = Names.answerKey.c_str();
const char* const RecordFile = Names.participantRecord.c_str();
const char* const TableFile = Names.resultsTable.c_str();

class Findings {
  public:
    void Add(const char* file, std::optional<std::int64_t> line, Severity severity,
             std::string what, std::string mend) {
        list_.push_back({file, line, severity, std::move(what), std::move(mend)});
    }
    void Error(const char* file, std::optional<std::int64_t> line, std::string what,
               std::string mend) {
        Add(file, line, Severity::Error, std::move(what), std::move(mend));
    }
    void Warning(const char* file, std::optional<std::int64_t> line, std::string what,
                 std::string mend) {
        Add(file, line, Severity::Warning, std::move(what), std::move(mend));
    }
    std::vector<Finding>& List() { return list_; }

  private:
    std::vector<Finding> list_;
};

// Lists up to MostLinesListed line findings of one kind, then one that counts
// the others.
class CappedLines {
  public:
    CappedLines(Findings& out, const char* file, Severity severity)
        : out_(out), file_(file), severity_(severity) {}

    // Whether a finding for one more line is still to be listed.
    bool Listing() {
        ++seen_;
        return seen_ <= MostLinesListed;
    }
    void Add(std::int64_t line, std::string what, std::string mend) {
        out_.Add(file_, line, severity_, std::move(what), std::move(mend));
    }
    void Close(const std::string& what, const std::string& mend) {
        if (seen_ > MostLinesListed) {
            out_.Add(file_, std::nullopt, severity_,
                     "and " + std::to_string(seen_ - MostLinesListed) + " more lines " + what,
                     mend);
        }
    }

  private:
    Findings& out_;
    const char* file_;
    Severity severity_;
    std::int64_t seen_ = 0;
};

// Any character of Windows-1252 lies in the Basic Multilingual Plane: three
// bytes of UTF-8 at most.
void AppendUtf8(std::string& out, char16_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Bytes as the program takes them, Windows-1252, between single quotes for a
// terminal that shows UTF-8; a byte with no character to show (a control, or
// one the code page leaves unassigned) is written as <hex>, so that a tab or
// a stray byte can be seen.
std::string Shown(std::string_view bytes) {
    std::string out = "'";
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        const std::optional<char16_t> character = FromWindows1252(c);
        if (byte < 0x20 || byte == 0x7F || !character) {
            constexpr char Hex[] = "0123456789ABCDEF";
            out += '<';
            out += Hex[byte >> 4];
            out += Hex[byte & 0xF];
            out += '>';
        } else {
            AppendUtf8(out, *character);
        }
    }
    return out + "'";
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Whether a well-formed UTF-8 sequence of two to four bytes starts before
// position `before`: the mark of a file saved as UTF-8. Windows-1252 text
// almost never holds one, since its accented letters stand alone.
bool HasUtf8Sequence(std::string_view text, std::size_t before) {
    for (std::size_t i = 0; i < text.size() && i < before; ++i) {
        auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            continue;
        }
        if (i + extra >= text.size()) {
            continue;
        }
        auto second = static_cast<unsigned char>(text[i + 1]);
        bool wellFormed = second >= low && second <= high;
        for (std::size_t j = 2; wellFormed && j <= extra; ++j) {
            wellFormed = IsContinuation(static_cast<unsigned char>(text[i + j]));
        }
        if (wellFormed) {
            return true;
        }
    }
    return false;
}

// "key word 12 (series 4, word 2)", the way the lab guide counts.
std::string KeyWordPlace(int index) {
    const KeyPosition position = KeyWordPosition(index);
    return "key word " + std::to_string(index) + " (series " + std::to_string(position.line) +
           ", word " + std::to_string(position.word) + ")";
}

std::string Quoted(const std::string& message) {
    return "\"" + message + ".\"";
}

std::string Plural(std::int64_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

const char* const LockedWhat =
    "is locked by another program right now, so a save would fail with \"I/O error 32.\"";
const char* const LockedMend =
    "close the program that has it open (a spreadsheet or an editor), or close the file in it";

// Opens a file for a look. Null, with the finding, when there is nothing the
// program could read as this file.
std::unique_ptr<InspectedFile> OpenForLook(const std::string& folder, const char* name,
                                           const std::string& putInPlace, Findings& out) {
    std::unique_ptr<InspectedFile> file;
    try {
        file = std::make_unique<InspectedFile>(folder + "/" + name);
    } catch (const IoError& error) {
        switch (error.Code()) {
            case 2:
                out.Error(name, std::nullopt,
                          "is missing, so the save would stop with " + Quoted(error.what()),
                          putInPlace + ", named " + name + " in small letters");
                break;
            case 3:
                out.Error(name, std::nullopt,
                          "cannot be reached: its name leads nowhere (a link that points in a "
                          "circle or through something that is not a folder), so the save would "
                          "stop with " +
                              Quoted(error.what()),
                          std::string("replace the link by the file itself"));
                break;
            case io_code::SharingViolation:
                // Held by a program that lets nobody read it, not even a look.
                out.Error(name, std::nullopt, LockedWhat, LockedMend);
                break;
            case 5:
                out.Error(name, std::nullopt,
                          "may not be read, so the save would stop with " + Quoted(error.what()),
                          MendRights(name, name != KeyFile));
                break;
            default:
                out.Error(name, std::nullopt,
                          "cannot be opened, so the save would stop with " + Quoted(error.what()),
                          "see \"When OPSLAAN shows an error\" in the lab guide for this message");
                break;
        }
        return nullptr;
    }
    if (file->Kind() == FileKind::Folder) {
        out.Error(name, std::nullopt, "is a folder, not a file",
                  "remove or rename that folder; " + putInPlace);
        return nullptr;
    }
    if (file->Kind() == FileKind::Other) {
        out.Error(name, std::nullopt,
                  "is not a regular file (it is a pipe, a socket or a device, or a link to one)",
                  "replace it by an ordinary file: " + putInPlace);
        return nullptr;
    }
    return file;
}

void ReadFailed(const char* name, const IoError& error, Findings& out) {
    out.Error(name, std::nullopt,
              "could not be read to its end, so the save would fail with " + Quoted(error.what()),
              "check the disk or device it is on; if in doubt, copy the three files to a "
              "sound disk and check there");
}

void LockAndWriteChecks(const char* name, const std::string& path, const InspectedFile& file,
                        Findings& out) {
    if (!MayWrite(path)) {
        out.Error(name, std::nullopt,
                  "may not be written, so the save would stop with \"File access denied.\"",
                  MendWritable(name));
    }
    if (file.LockedAgainst(LockUse::Appending)) {
        out.Error(name, std::nullopt, LockedWhat, LockedMend);
    }
}

// What one line of the key file holds, as far as the check needs it.
struct KeyLine {
    std::string head;  // the first bytes of the text
    std::int64_t length = 0;
};

// The checks of one key word each, every kind listed for a few lines only: a
// key saved in small letters is one mistake, not sixty.
class KeyWordChecks {
  public:
    explicit KeyWordChecks(Findings& out)
        : empty_(out, KeyFile, Severity::Error),
          utf8_(out, KeyFile, Severity::Error),
          unmatchable_(out, KeyFile, Severity::Error),
          long_(out, KeyFile, Severity::Warning) {}

    void Check(int index, const Word10& word, std::string_view text, std::int64_t length);

    void Close() {
        empty_.Close("are empty", "write the words that were shown there");
        utf8_.Close("hold bytes that look like UTF-8", "save corword.txt as Windows-1252");
        unmatchable_.Close("hold small letters or blanks", "write them in capitals without blanks");
        long_.Close("are longer than 10 characters", "nothing to do if that is meant");
    }

  private:
    CappedLines empty_;
    CappedLines utf8_;
    CappedLines unmatchable_;
    CappedLines long_;
};

void KeyWordChecks::Check(int index, const Word10& word, std::string_view text,
                          std::int64_t length) {
    const std::int64_t line = index;
    const std::string place = KeyWordPlace(index);
    if (word.empty()) {
        if (empty_.Listing()) {
            empty_.Add(line,
                       "this line is empty, so " + place + " is empty and can never be matched",
                       "write the word that was shown there, or remove the line if it slipped in "
                       "(the words after it then move up one place)");
        }
        return;
    }
    if (HasUtf8Sequence(text, MaxWordLength)) {
        if (utf8_.Listing()) {
            utf8_.Add(line,
                      place +
                          " holds bytes that look like UTF-8, not Windows-1252: the program "
                          "reads it as " +
                          Shown(word.view()) + ", which no answer can match",
                      "save corword.txt as Windows-1252, for example: " + MendRecodeKey());
        }
        return;
    }
    bool small = std::any_of(word.view().begin(), word.view().end(),
                             [](char c) { return c >= 'a' && c <= 'z'; });
    bool blank = word.view().find(' ') != std::string_view::npos;
    if (small || blank) {
        if (unmatchable_.Listing()) {
            const char* which = small && blank ? "small letters and blanks"
                                : small        ? "small letters"
                                               : "a blank";
            std::string fix = NormaliseWord(word).str();
            unmatchable_.Add(line,
                             place + " " + Shown(word.view()) + " holds " + which +
                                 "; answers are compared in capitals and without blanks, so it "
                                 "can never be matched",
                             fix.empty() ? std::string("write the word that was shown there")
                                         : "write it as " + Shown(fix));
        }
        return;
    }
    if (length > MaxWordLength && long_.Listing()) {
        long_.Add(line,
                  place + " " + Shown(text.substr(0, std::min<std::size_t>(text.size(), 20))) +
                      (length > 20 ? "..." : "") +
                      " is longer than 10 characters: the program compares only its first 10, " +
                      Shown(word.view()) + ", as many as an answer box takes",
                  "nothing to do if that is meant; otherwise check the line");
    }
}

void CheckKey(const std::string& folder, Findings& out) {
    auto file =
        OpenForLook(folder, KeyFile, "put this participant's answer key in the folder", out);
    if (!file) {
        return;
    }
    try {
        if (file->LockedAgainst(LockUse::Reading)) {
            out.Error(KeyFile, std::nullopt, LockedWhat, LockedMend);
        }
        // The words exactly as the save reads them.
        KeyWordList words;
        {
            BufferedReader bytes(*file);
            words = ReadKeyWords(bytes);
        }
        file->Rewind();
        // The lines themselves, for what the words alone cannot tell: how many
        // there are, how long, and what lies after the sixtieth.
        std::vector<KeyLine> lines;
        std::optional<std::int64_t> wordAfterKey;
        bool loneCr = false;
        {
            BufferedReader bytes(*file);
            LineScanner scanner(bytes, CtrlZRule::IsText);
            while (scanner.Next()) {
                loneCr = loneCr || scanner.HasLoneCr();
                if (scanner.Number() <= KeyWordCount) {
                    lines.push_back({std::string(scanner.Head()), scanner.Length()});
                    continue;
                }
                std::string_view head = scanner.Head();
                // Blank lines and an end-of-file mark after the key are harmless.
                constexpr char Harmless[] = {' ', '\t', CtrlZ, '\0'};
                if (head.find_first_not_of(Harmless) != std::string_view::npos) {
                    wordAfterKey = scanner.Number();
                    break;
                }
            }
        }
        const auto lineCount = static_cast<int>(lines.size());
        if (lineCount < KeyWordCount) {
            std::string what =
                lineCount == 0 ? "is empty" : "has only " + Plural(lineCount, "line", "lines");
            what += ": the program reads 60 key words, one per line, so ";
            what += lineCount == KeyWordCount - 1
                        ? KeyWordPlace(KeyWordCount) + " is missing"
                        : "key words " + std::to_string(lineCount + 1) + " to 60 are missing";
            out.Error(KeyFile, std::nullopt, what,
                      loneCr ? "its lines end in a CR alone, which the program does not take "
                               "for a line end: save it with Windows (CR LF) line ends"
                             : "add the missing words, one per line, in the order they were "
                               "shown (series of 3, 2, 5, 3, 5, 3, 6, 4, 6, 2, 4, 5, 2, 6 and 4 "
                               "words)");
        }
        if (lineCount > 0 && lines[0].head.starts_with(ByteOrderMark)) {
            out.Error(KeyFile, 1,
                      "the file begins with a byte-order mark (the bytes EF BB BF that some "
                      "editors write first), which the program takes as part of key word 1, so "
                      "that word can never be matched",
                      "save it again as Windows-1252 (\"ANSI\") without a byte-order mark, for "
                      "example: " +
                          MendRecodeKey());
            // The rest of the line is looked at as it will be once the mark is gone.
            lines[0].head.erase(0, ByteOrderMark.size());
            lines[0].length -= static_cast<std::int64_t>(ByteOrderMark.size());
            words[0] = Word10(lines[0].head);
        }
        KeyWordChecks checks(out);
        for (int index = 1; index <= lineCount; ++index) {
            const int seriesStart = FirstKeyWordOfLine(KeyWordPosition(index).line);
            const KeyLine& line = lines[static_cast<std::size_t>(index - 1)];
            const Word10& word = words[static_cast<std::size_t>(index - 1)];
            checks.Check(index, word, line.head, line.length);
            // The same word twice in one series is allowed, but more often a slip.
            for (int earlier = seriesStart; earlier < index && !word.empty(); ++earlier) {
                if (words[static_cast<std::size_t>(earlier - 1)] == word) {
                    out.Warning(KeyFile, index,
                                KeyWordPlace(index) + " " + Shown(word.view()) +
                                    " is the same as key word " + std::to_string(earlier) +
                                    " on line " + std::to_string(earlier) + ", in the same series",
                                "nothing to do if the series showed this word twice; otherwise "
                                "write the word that was shown");
                    break;
                }
            }
        }
        checks.Close();
        if (wordAfterKey) {
            out.Error(KeyFile, *wordAfterKey,
                      "there are words after line 60, which the program never reads: the key "
                      "may have a line too many, and every word after that line is then one "
                      "place off",
                      "check the key against the words shown; remove what does not belong");
        }
    } catch (const IoError& error) {
        ReadFailed(KeyFile, error, out);
    }
}

// Whether six record lines could be the six scores of a save: whole numbers
// in the ranges of the scores, whose last three add up to the third.
bool LookLikeScores(const std::vector<std::string>& lines) {
    std::array<long, ScoreCount> score{};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& text = lines[i];
        if (text.empty() || text.size() > 2 ||
            text.find_first_not_of("0123456789") != std::string::npos) {
            return false;
        }
        score[i] = std::stol(text);
        // The first three count all 60 words, the block scores the 20 of their block.
        if (score[i] > (i < 3 ? KeyWordCount : KeyWordCount / 3)) {
            return false;
        }
    }
    return score[3] + score[4] + score[5] == score[2];
}

struct RecordFacts {
    bool read = false;            // the lines were read to their end
    bool wrong = false;           // empty, or it ends with the scores of an earlier save
    std::int64_t nextFields = 0;  // fields of the next results line
};

RecordFacts CheckRecord(const std::string& folder, Findings& out) {
    RecordFacts facts;
    auto file = OpenForLook(folder, RecordFile, "write this participant's record in it", out);
    if (!file) {
        return facts;
    }
    try {
        BufferedReader bytes(*file);
        LineScanner scanner(bytes, CtrlZRule::EndsFile);
        CappedLines commas(out, RecordFile, Severity::Error);
        std::vector<std::string> lastLines;     // the last six that are not empty
        std::vector<std::int64_t> lastNumbers;  // and their line numbers
        std::int64_t lineCount = 0;
        while (scanner.Next()) {
            lineCount = scanner.Number();
            facts.nextFields += scanner.Commas() + 1;
            if (scanner.Commas() > 0 && commas.Listing()) {
                commas.Add(scanner.Number(),
                           "this line holds " +
                               Plural(scanner.Commas(), "comma, which makes an extra field",
                                      "commas, which make extra fields") +
                               " in the results line",
                           "write it without commas (16/12/2024 rather than 16,12,2024)");
            }
            if (scanner.Length() > 0) {
                lastLines.emplace_back(scanner.Head());
                lastNumbers.push_back(scanner.Number());
                if (lastLines.size() > ScoreCount) {
                    lastLines.erase(lastLines.begin());
                    lastNumbers.erase(lastNumbers.begin());
                }
            }
        }
        commas.Close("hold commas", "write them without commas");
        facts.nextFields += ScoreCount;
        facts.read = true;
        if (lastLines.empty()) {
            facts.wrong = true;
            out.Error(RecordFile, std::nullopt,
                      std::string(lineCount == 0 ? "is empty" : "holds only empty lines") +
                          ": the results line would hold only the six scores, with nothing "
                          "to tell whose they are",
                      "write this participant's record in it (participant code, age, ...), one "
                      "item per line");
        } else if (lastLines.size() == ScoreCount && LookLikeScores(lastLines)) {
            facts.wrong = true;
            std::string scores;
            for (const std::string& line : lastLines) {
                scores += (scores.empty() ? "" : ", ") + line;
            }
            out.Error(RecordFile, lastNumbers.front(),
                      "the file already ends with six lines of scores (" + scores +
                          "): the record of a participant who was saved before, whose scores "
                          "would go into this participant's results line",
                      "replace vketres.txt by this participant's own record");
        }
        LockAndWriteChecks(RecordFile, folder + "/" + RecordFile, *file, out);
    } catch (const IoError& error) {
        ReadFailed(RecordFile, error, out);
        facts.read = false;
    }
    return facts;
}

// The number of fields of a results-table line: every field the program
// writes is followed by a comma, and text after the last comma is one more.
std::int64_t FieldsOf(const LineScanner& line) {
    return line.Commas() + (line.Length() > 0 && line.LastByte() != ',' ? 1 : 0);
}

// The field count most lines of the results table have, or nullopt for an
// empty table.
std::optional<std::int64_t> CheckTable(const std::string& folder, Findings& out) {
    auto file =
        OpenForLook(folder, TableFile,
                    "put the lab's results table in the folder (an empty file will do)", out);
    if (!file) {
        return std::nullopt;
    }
    std::optional<std::int64_t> usual;
    try {
        LockAndWriteChecks(TableFile, folder + "/" + TableFile, *file, out);
        std::map<std::int64_t, std::int64_t> linesWithFields;
        std::optional<std::int64_t> unendedLine;
        std::int64_t lastFields = 0;
        {
            BufferedReader bytes(*file);
            LineScanner scanner(bytes, CtrlZRule::IsText);
            while (scanner.Next()) {
                lastFields = FieldsOf(scanner);
                ++linesWithFields[lastFields];
                if (!scanner.EndedWithLineFeed()) {
                    unendedLine = scanner.Number();
                }
            }
        }
        if (unendedLine) {
            out.Error(TableFile, *unendedLine,
                      "the last line does not end with a line break, so the next results line "
                      "would be glued onto it",
                      "add a line break at its end: " + MendLineBreak());
        }
        if (linesWithFields.empty()) {
            return std::nullopt;
        }
        // The most usual count; on a tie, the newest line's.
        usual = lastFields;
        for (auto [fields, count] : linesWithFields) {
            if (count > linesWithFields[*usual]) {
                usual = fields;
            }
        }
        if (linesWithFields.size() > 1) {
            file->Rewind();
            BufferedReader bytes(*file);
            LineScanner scanner(bytes, CtrlZRule::IsText);
            CappedLines odd(out, TableFile, Severity::Warning);
            while (scanner.Next()) {
                std::int64_t fields = FieldsOf(scanner);
                if (fields != *usual && odd.Listing()) {
                    odd.Add(scanner.Number(),
                            (fields == 0 ? std::string("this line is empty")
                                         : "this line has " + Plural(fields, "field", "fields")) +
                                ", while " +
                                Plural(linesWithFields[*usual], "other line has ",
                                       "other lines have ") +
                                std::to_string(*usual),
                            "check this line in a spreadsheet: a record with an item more or "
                            "less, or a comma inside an item, shifts the columns");
                }
            }
            odd.Close("have a different number of fields", "check them as above");
        }
    } catch (const IoError& error) {
        ReadFailed(TableFile, error, out);
    }
    return usual;
}

}  // namespace

FolderReport CheckFolder(const std::string& folder) {
    FolderReport report;
    switch (LookAtFolder(folder)) {
        case FolderState::Folder:
            break;
        case FolderState::Missing:
            report.verdict = Verdict::CouldNotLook;
            report.whyNotLooked = "the folder " + folder + " does not exist";
            return report;
        case FolderState::NotAFolder:
            report.verdict = Verdict::CouldNotLook;
            report.whyNotLooked = folder + " is not a folder";
            return report;
        case FolderState::Unreachable:
            report.verdict = Verdict::CouldNotLook;
            report.whyNotLooked = "the folder " + folder + " may not be looked into";
            return report;
    }
    Findings key;
    CheckKey(folder, key);
    Findings record;
    RecordFacts facts = CheckRecord(folder, record);
    Findings table;
    std::optional<std::int64_t> usualFields = CheckTable(folder, table);
    if (facts.read && !facts.wrong && usualFields && facts.nextFields != *usualFields) {
        record.Warning(RecordFile, std::nullopt,
                       "the next results line would have " +
                           Plural(facts.nextFields, "field", "fields") +
                           ", while most lines in ketres.txt have " + std::to_string(*usualFields),
                       "check that vketres.txt holds the same items, one per line, as the "
                       "earlier participants' records");
    }
    for (Findings* part : {&key, &record, &table}) {
        for (Finding& finding : part->List()) {
            report.findings.push_back(std::move(finding));
        }
    }
    bool anyError = std::any_of(report.findings.begin(), report.findings.end(),
                                [](const Finding& f) { return f.severity == Severity::Error; });
    report.verdict = anyError ? Verdict::NotReady : Verdict::Ready;
    return report;
}

}  // namespace woordreeks
