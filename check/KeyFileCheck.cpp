// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/FileChecks.h"

#include "check/FileInspection.h"
#include "check/LineScanner.h"
#include "check/ShownBytes.h"
#include "check/SystemFixes.h"
#include "core/AnswerKey.h"
#include "core/Answers.h"
#include "core/TestLayout.h"
#include "core/TextLines.h"
#include "core/Windows1252.h"
#include "platform/ByteSource.h"
#include "platform/Inspection.h"
#include "platform/IoError.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace woordreeks {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Blank lines and an end-of-file mark after the key are harmless.
constexpr char HarmlessAfterKey[] = {' ', '\t', CtrlZ, '\0'};

// What the lines of the key tell that its words alone cannot: how many there
// are, how long, and what lies after the sixtieth.
struct KeyLines {
    struct Line {
        std::string head;  // the first bytes of the text
        std::int64_t length = 0;
    };
    std::vector<Line> lines;                   // the first 60 at most
    std::optional<std::int64_t> wordAfterKey;  // the first line after them that holds one
    bool loneCr = false;
};

KeyLines ScanKeyLines(BufferedReader& bytes) {
    KeyLines key;
    LineScanner scanner(bytes, CtrlZRule::IsText);
    while (scanner.Next()) {
        // A CR alone at the very end is a line end like the others.
        key.loneCr = key.loneCr || scanner.HasLoneCr() || scanner.EndsInCr();
        if (scanner.Number() <= KeyWordCount) {
            key.lines.push_back({std::string(scanner.Head()), scanner.Length()});
        } else if (scanner.Head().find_first_not_of(HarmlessAfterKey) != std::string_view::npos) {
            key.wordAfterKey = scanner.Number();
            break;
        }
    }
    return key;
}

// What a spreadsheet's text export left in the key's lines.
struct SpreadsheetMarks {
    int rows = 0;            // lines with words separated by semicolons
    int quotedLines = 0;     // lines with a double quote
    int semicolonLines = 0;  // lines with a semicolon
    // Named once for the whole key, not line by line.
    bool quotesNamed = false;
    bool semicolonsNamed = false;
};

// Whether line holds two words or more separated by semicolons, as a
// spreadsheet writes a row of cells.
bool IsRow(std::string_view line) {
    int words = 0;
    for (std::size_t start = 0; start <= line.size();) {
        const std::size_t end = std::min(line.find(';', start), line.size());
        const std::string_view cell = line.substr(start, end - start);
        words += cell.find_first_not_of("\" \t") != std::string_view::npos ? 1 : 0;
        start = end + 1;
    }
    return words >= 2;
}

SpreadsheetMarks FindSpreadsheetMarks(const KeyLines& key) {
    SpreadsheetMarks marks;
    for (const KeyLines::Line& line : key.lines) {
        marks.rows += IsRow(line.head) ? 1 : 0;
        // Only what the program reads of a line makes its word wrong.
        const std::string_view read = std::string_view(line.head).substr(0, MaxWordLength);
        marks.quotedLines += read.find('"') != std::string_view::npos ? 1 : 0;
        marks.semicolonLines += read.find(';') != std::string_view::npos ? 1 : 0;
    }
    // A mark on most lines is one mistake in the export, not one per word.
    const auto most = [&](int marked) {
        return marked >= 2 && 2 * marked >= static_cast<int>(key.lines.size());
    };
    marks.quotesNamed = most(marks.quotedLines);
    marks.semicolonsNamed = most(marks.semicolonLines);
    return marks;
}

// The finding of a key saved from a table with one series per row: too few
// lines, words side by side.
void CheckSeriesInRows(const KeyLines& key, const SpreadsheetMarks& marks, Findings& out) {
    out.Add(FindingKind::KeySeriesInRows, AnswerKeyFile().name, NoLine,
            {{"rows", marks.rows},
             {"lines", static_cast<int>(key.lines.size())},
             {"quoted", marks.quotedLines > 0}});
}

// The findings that name a spreadsheet's marks for the whole key.
void CheckNamedMarks(const KeyLines& key, const SpreadsheetMarks& marks, Findings& out) {
    const auto lineCount = static_cast<int>(key.lines.size());
    if (marks.quotesNamed) {
        out.Add(FindingKind::KeyWordsQuoted, AnswerKeyFile().name, NoLine,
                {{"all", marks.quotedLines == lineCount}, {"count", marks.quotedLines}});
    }
    if (marks.semicolonsNamed) {
        out.Add(FindingKind::KeyWordsSemicolons, AnswerKeyFile().name, NoLine,
                {{"all", marks.semicolonLines == lineCount}, {"count", marks.semicolonLines}});
    }
}

void CheckLineCount(const KeyLines& key, Findings& out) {
    const auto lineCount = static_cast<int>(key.lines.size());
    if (lineCount < KeyWordCount) {
        out.Add(FindingKind::KeyTooFewLines, AnswerKeyFile().name, NoLine,
                {{"lines", lineCount},
                 {"missing", KeyWordCount - lineCount},
                 {"firstMissing", lineCount + 1},
                 {"firstMissingPlace", KeyWordPlace(lineCount + 1)},
                 {"crAlone", key.loneCr}});
    }
}

// A byte-order mark: the finding, and then the first line and word as they
// will be once the mark is gone, for the checks that follow.
void CheckByteOrderMark(KeyLines& key, KeyWordList& words, Findings& out) {
    if (key.lines.empty() || !key.lines[0].head.starts_with(ByteOrderMark)) {
        return;
    }
    out.Add(FindingKind::KeyByteOrderMark, AnswerKeyFile().name, 1,
            {{"recodeFix", RecodeFix(out.Folder(), AnswerKeyFile().name, "UTF-8")}});
    KeyLines::Line& first = key.lines[0];
    first.head.erase(0, ByteOrderMark.size());
    first.length -= static_cast<std::int64_t>(ByteOrderMark.size());
    words[0] = Word10(first.head);
}

constexpr char NonBreakingSpace = '\xA0';

// Whether a participant can type byte into an answer box: not a control
// character, nor one of the bytes that Windows-1252 leaves unassigned, which
// no key of a keyboard gives.
bool Typeable(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return value >= 0x20 && value != 0x7F && FromWindows1252(byte).has_value();
}

// What kind of untypeable byte, for the finding's wording.
const char* UntypeableKind(char byte) {
    switch (byte) {
        case '\t':
            return "tab";
        case '\0':
            return "nul";
        case CtrlZ:
            return "ctrlZ";
        case '\f':
            return "formFeed";
        default:
            return FromWindows1252(byte) ? "control" : "unassigned";
    }
}

// One byte as Shown writes it, without the quotes around it: <09> for a tab.
std::string ShownByte(char byte) {
    const std::string shown = Shown(std::string_view(&byte, 1));
    return shown.substr(1, shown.size() - 2);
}

// The line's text as a key word should stand: what a spreadsheet added (from
// the first semicolon on, and double quotes) and every byte a participant
// does not type taken out, then in capitals and without blanks, as answers
// are compared. Empty when nothing is left.
std::string FixedWord(std::string_view text) {
    text = text.substr(0, text.find(';'));
    std::string fixed;
    for (char byte : text) {
        if (byte == '"' || byte == ' ' || byte == NonBreakingSpace || !Typeable(byte)) {
            continue;
        }
        fixed += byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - ('a' - 'A')) : byte;
    }
    return fixed;
}

// The letter of the other case in Windows-1252, for the letters that have
// one beyond a to z: NormaliseWord leaves them as they are.
std::optional<char> AccentedPartner(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    // À to Þ and à to þ lie 0x20 apart, but for × and ÷ in their midst.
    if ((value >= 0xC0 && value <= 0xDE && value != 0xD7) ||
        (value >= 0xE0 && value <= 0xFE && value != 0xF7)) {
        return static_cast<char>(value ^ 0x20);
    }
    switch (value) {
        case 0x8A:  // Š, š
        case 0x8C:  // Œ, œ
        case 0x8E:  // Ž, ž
            return static_cast<char>(value + 0x10);
        case 0x9A:
        case 0x9C:
        case 0x9E:
            return static_cast<char>(value - 0x10);
        case 0x9F:  // Ÿ, ÿ
            return '\xFF';
        case 0xFF:
            return '\x9F';
        default:
            return std::nullopt;
    }
}

// Whether an accented byte is the capital of the two.
bool IsAccentedCapital(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return (value >= 0xC0 && value <= 0xDE) || value == 0x8A || value == 0x8C || value == 0x8E ||
           value == 0x9F;
}

// byte in the case asked for: a to z and the accented letters with a partner.
char InCase(char byte, bool capital) {
    if (const std::optional<char> partner = AccentedPartner(byte)) {
        return IsAccentedCapital(byte) == capital ? byte : *partner;
    }
    if (capital && byte >= 'a' && byte <= 'z') {
        return static_cast<char>(byte - ('a' - 'A'));
    }
    if (!capital && byte >= 'A' && byte <= 'Z') {
        return static_cast<char>(byte + ('a' - 'A'));
    }
    return byte;
}

// Joins texts as a sentence lists them: "a", "a and b", "a, b and c".
std::string Listed(const std::vector<std::string>& texts) {
    std::string listed;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        listed += (i == 0 ? "" : i + 1 == texts.size() ? " and " : ", ") + texts[i];
    }
    return listed;
}

// The finding's arguments for a key word whose accented letters match only
// in their own case: which they are, and which of three ways of typing it
// match, worked out by the program's own rule (NormaliseWord).
struct AccentedCase {
    std::vector<std::string> letters;
    bool capital = false;
    bool small = false;
    std::vector<std::string> typings;
    std::vector<std::string> matching;
    std::string smallFix;
    std::string capitalFix;
};

std::optional<AccentedCase> FindAccentedCase(const Word10& word) {
    AccentedCase found;
    std::string seen;
    for (const char byte : word.view()) {
        if (!AccentedPartner(byte)) {
            continue;
        }
        (IsAccentedCapital(byte) ? found.capital : found.small) = true;
        if (seen.find(byte) == std::string::npos) {
            seen += byte;
            const std::string shown = Shown(std::string_view(&byte, 1));
            found.letters.push_back(shown.substr(1, shown.size() - 2));
        }
    }
    if (seen.empty()) {
        return std::nullopt;
    }
    std::string small;
    std::string first;
    std::string capitals;
    for (const char byte : word.view()) {
        small += InCase(byte, false);
        first += InCase(byte, first.empty());
        capitals += InCase(byte, true);
        const bool accented = AccentedPartner(byte).has_value();
        found.smallFix += accented ? InCase(byte, false) : byte;
        found.capitalFix += accented ? InCase(byte, true) : byte;
    }
    for (const std::string& typed : {small, first, capitals}) {
        const std::string shown = Shown(typed);
        if (std::find(found.typings.begin(), found.typings.end(), shown) != found.typings.end()) {
            continue;
        }
        found.typings.push_back(shown);
        if (NormaliseWord(Word10(typed)) == word) {
            found.matching.push_back(shown);
        }
    }
    return found;
}

// The checks of one key word each, every group listed for a few lines only:
// a key saved in small letters is one mistake, not sixty.
class KeyWordChecks {
  public:
    KeyWordChecks(Findings& out, const SpreadsheetMarks& marks)
        : marks_(marks),
          empty_(out, AnswerKeyFile().name, FindingKind::KeyWordEmptyMore),
          utf8_(out, AnswerKeyFile().name, FindingKind::KeyWordUtf8More),
          notTyped_(out, AnswerKeyFile().name, FindingKind::KeyWordNotTypedMore),
          notInCapitals_(out, AnswerKeyFile().name, FindingKind::KeyWordNotInCapitalsMore),
          accented_(out, AnswerKeyFile().name, FindingKind::KeyWordAccentedCaseMore),
          long_(out, AnswerKeyFile().name, FindingKind::KeyWordLongMore) {}

    // Key word index, as the program reads it (word) and as the file holds it.
    void Check(int index, const Word10& word, const KeyLines::Line& line);

    void Close() {
        empty_.Close();
        utf8_.Close();
        notTyped_.Close();
        notInCapitals_.Close();
        accented_.Close();
        long_.Close();
    }

  private:
    // Whether the word holds what a participant does not type; if so, its finding.
    bool CheckTyping(int index, const std::string& place, const Word10& word,
                     const KeyLines::Line& line);

    // The warning of a word whose accented letters match only in their case.
    void CheckAccentedCase(int index, const std::string& place, const Word10& word);

    const SpreadsheetMarks& marks_;
    CappedFindings empty_;
    CappedFindings utf8_;
    CappedFindings notTyped_;
    CappedFindings notInCapitals_;
    CappedFindings accented_;
    CappedFindings long_;
};

void KeyWordChecks::Check(int index, const Word10& word, const KeyLines::Line& line) {
    const std::string place = KeyWordPlace(index);
    if (word.empty()) {
        if (empty_.ListNext()) {
            empty_.Add(FindingKind::KeyWordEmpty, index, {{"place", place}});
        }
        return;
    }
    if (HasUtf8Sequence(line.head, MaxWordLength)) {
        if (utf8_.ListNext()) {
            utf8_.Add(FindingKind::KeyWordUtf8, index,
                      {{"place", place},
                       {"word", Shown(word.view())},
                       {"recodeFix", RecodeFix(utf8_.Folder(), AnswerKeyFile().name, "UTF-8")}});
        }
        return;
    }
    if (CheckTyping(index, place, word, line)) {
        return;
    }
    const std::string_view bytes = word.view();
    const bool small =
        std::any_of(bytes.begin(), bytes.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    const bool blank = bytes.find(' ') != std::string_view::npos;
    if (small || blank) {
        if (notInCapitals_.ListNext()) {
            const std::string fix = NormaliseWord(word).str();
            notInCapitals_.Add(FindingKind::KeyWordNotInCapitals, index,
                               {{"place", place},
                                {"word", Shown(bytes)},
                                {"holds", small && blank ? "both"
                                          : small        ? "small"
                                                         : "blank"},
                                {"hasFix", !fix.empty()},
                                {"fix", Shown(fix)}});
        }
        return;
    }
    CheckAccentedCase(index, place, word);
    constexpr std::size_t MostShown = 20;
    if (line.length > MaxWordLength && long_.ListNext()) {
        long_.Add(FindingKind::KeyWordLong, index,
                  {{"place", place},
                   {"start", Shown(std::string_view(line.head).substr(0, MostShown))},
                   {"cut", line.length > static_cast<std::int64_t>(MostShown)},
                   {"word", Shown(bytes)}});
    }
}

bool KeyWordChecks::CheckTyping(int index, const std::string& place, const Word10& word,
                                const KeyLines::Line& line) {
    const std::string_view bytes = word.view();
    const auto untypeable = std::find_if_not(bytes.begin(), bytes.end(), Typeable);
    const bool nonBreaking = bytes.find(NonBreakingSpace) != std::string_view::npos;
    // A mark named for the whole key is not listed again for each word.
    std::string unnamedMarks;
    unnamedMarks += marks_.quotesNamed ? "" : "\"";
    unnamedMarks += marks_.semicolonsNamed ? "" : ";";
    const std::size_t mark = bytes.find_first_of(unnamedMarks);
    if (untypeable == bytes.end() && !nonBreaking && mark == std::string_view::npos) {
        return bytes.find_first_of("\";") != std::string_view::npos;
    }
    if (!notTyped_.ListNext()) {
        return true;
    }
    const std::string fix = FixedWord(line.head);
    const MessageArg hasFix("hasFix", !fix.empty());
    const MessageArg fixArg("fix", Shown(fix));
    if (untypeable != bytes.end()) {
        notTyped_.Add(FindingKind::KeyWordUntypeable, index,
                      {{"place", place},
                       {"word", Shown(bytes)},
                       {"what", UntypeableKind(*untypeable)},
                       {"byte", ShownByte(*untypeable)},
                       hasFix,
                       fixArg});
    } else if (nonBreaking) {
        notTyped_.Add(FindingKind::KeyWordNonBreakingSpace, index,
                      {{"place", place}, {"word", Shown(bytes)}, hasFix, fixArg});
    } else {
        notTyped_.Add(FindingKind::KeyWordSpreadsheetMark, index,
                      {{"place", place},
                       {"word", Shown(bytes)},
                       {"mark", bytes[mark] == '"' ? "quote" : "semicolon"},
                       hasFix,
                       fixArg});
    }
    return true;
}

void KeyWordChecks::CheckAccentedCase(int index, const std::string& place, const Word10& word) {
    const std::optional<AccentedCase> found = FindAccentedCase(word);
    if (!found || !accented_.ListNext()) {
        return;
    }
    accented_.Add(FindingKind::KeyWordAccentedCase, index,
                  {{"place", place},
                   {"word", Shown(word.view())},
                   {"letters", Listed(found->letters)},
                   {"letterCount", static_cast<int>(found->letters.size())},
                   {"typings", Listed(found->typings)},
                   {"matching", Listed(found->matching)},
                   {"matchCount", static_cast<int>(found->matching.size())},
                   {"kind", found->capital && found->small ? "both"
                            : found->capital               ? "capital"
                                                           : "small"},
                   {"smallFix", Shown(found->smallFix)},
                   {"capitalFix", Shown(found->capitalFix)}});
}

// The same word twice in one series is allowed, but more often a slip.
void CheckRepeat(int index, const KeyWordList& words, Findings& out) {
    const Word10& word = words[static_cast<std::size_t>(index - 1)];
    const int seriesStart = FirstKeyWordOfLine(KeyWordPosition(index).line);
    for (int earlier = seriesStart; earlier < index && !word.empty(); ++earlier) {
        if (words[static_cast<std::size_t>(earlier - 1)] == word) {
            out.Add(FindingKind::KeyWordRepeated, AnswerKeyFile().name, index,
                    {{"place", KeyWordPlace(index)},
                     {"word", Shown(word.view())},
                     {"earlier", earlier}});
            return;
        }
    }
}

void CheckWords(const KeyLines& key, const KeyWordList& words, const SpreadsheetMarks& marks,
                Findings& out) {
    KeyWordChecks checks(out, marks);
    const auto lineCount = static_cast<int>(key.lines.size());
    for (int index = 1; index <= lineCount; ++index) {
        const auto at = static_cast<std::size_t>(index - 1);
        checks.Check(index, words[at], key.lines[at]);
        CheckRepeat(index, words, out);
    }
    checks.Close();
}

}  // namespace

void CheckKeyFile(const std::string& folder, Findings& out) {
    const CheckedFile& keyFile = AnswerKeyFile();
    auto file = OpenForInspection(folder, keyFile, out);
    if (!file) {
        return;
    }
    try {
        CheckHeld(folder, keyFile, *file, LockUse::Reading, out);
        // The words exactly as the save reads them, then the lines themselves.
        KeyWordList words;
        {
            BufferedReader bytes(*file);
            words = ReadKeyWords(bytes);
        }
        file->Rewind();
        KeyLines key;
        {
            BufferedReader bytes(*file);
            key = ScanKeyLines(bytes);
        }
        // Every other byte a NUL: nothing of its lines is what it seems.
        if (!key.lines.empty() && (key.lines[0].head.starts_with("\xFF\xFE") ||
                                   key.lines[0].head.starts_with("\xFE\xFF"))) {
            out.Add(FindingKind::KeyUtf16, keyFile.name, NoLine,
                    {{"recodeFix", RecodeFix(folder, keyFile.name, "UTF-16")}});
            return;
        }
        const SpreadsheetMarks marks = FindSpreadsheetMarks(key);
        // Each line's word, its count and what follows line 60 say nothing
        // more of a key whose lines are rows of words.
        // Lines that end in a CR alone run together: their own finding.
        if (marks.rows > 0 && !key.loneCr && static_cast<int>(key.lines.size()) < KeyWordCount) {
            CheckByteOrderMark(key, words, out);
            CheckSeriesInRows(key, marks, out);
            return;
        }
        CheckLineCount(key, out);
        CheckByteOrderMark(key, words, out);
        CheckNamedMarks(key, marks, out);
        CheckWords(key, words, marks, out);
        if (key.wordAfterKey) {
            out.Add(FindingKind::KeyWordsAfterKey, keyFile.name, *key.wordAfterKey);
        }
    } catch (const IoError& error) {
        AddReadFailed(keyFile, error, out);
    }
}

}  // namespace woordreeks
