// SPDX-License-Identifier: GPL-3.0-or-later
// The check's promise, tried on answer keys spoilt at random: when it calls a
// folder ready, a participant who types every key word into its own box
// scores 60 in the right-position count; and each error it finds in a key is
// a fault that is really there. The scores are the program's own (the
// Windows-1252 conversion, FillAnswerGrid, ComputeScores); what the
// participant types is modelled here, apart from the check's rules: the key
// word's characters as an editor shows them, without the control characters
// and unassigned bytes nobody can type, a blank for what shows as one, and
// without a spreadsheet's quotes and semicolons or a byte-order mark, which
// are no part of the word that was shown.

#include "check/FolderCheck.h"

#include "check/Findings.h"
#include "check/FolderFixture.h"
#include "check/ReportText.h"
#include "core/AnswerKey.h"
#include "core/Answers.h"
#include "core/Scoring.h"
#include "core/TestLayout.h"
#include "core/Windows1252.h"
#include "support/SheetData.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace woordreeks::testing {
namespace {

constexpr std::uint32_t Seed = 17;
// A round makes some thirty file calls: under Wine each costs a hundred
// times what it costs on Linux, so the Windows build tries fewer keys.
#ifdef _WIN32
constexpr int Rounds = 1000;
#else
constexpr int Rounds = 4000;
#endif

// A key a lab might write: capitals, a ten-letter word, accented capitals and
// a small accented letter in Windows-1252, digits and a hyphen.
std::vector<std::string> BaseWords() {
    std::vector<std::string> words = KeyWords();
    words[2] = "CAF\xC9";
    words[7] = "VERJAARDAG";
    words[12] = "\xC9\xC9N";
    words[20] = "12-B";
    words[33] = "ZO\xCB";
    words[41] = "PAT\xE9";
    words[58] = "\x80URO";
    return words;
}

// Bytes of each kind that a key file can hold.
const std::vector<std::string> ByteKinds = {
    std::string("\0", 1),
    "\t",
    "\x1A",
    "\f",
    "\x01",
    "\x1F",
    "\x7F",
    "\r",
    "\n",
    "\x81",
    "\x8D",
    "\x8F",
    "\x90",
    "\x9D",  // unassigned
    "\xA0",  // non-breaking space
    "\"",
    ";",
    ",",
    " ",
    "a",
    "z",
    "Q",
    "7",
    "-",
    "?",
    "\xC9",
    "\xE9",
    "\x80",
    "\x9F",
    "\xFF",
    "\xAD",  // Windows-1252 letters and signs
    "\xC3\x89",
    "\xE2\x82\xAC",
    "\xEF\xBB\xBF",  // UTF-8: É, the euro sign, a BOM
};

class KeyMutator {
  public:
    explicit KeyMutator(std::uint32_t seed) : rng_(seed) {}

    std::string Next() {
        std::vector<std::string> lines = BaseWords();
        std::string lineEnd = "\r\n";
        const std::size_t mutations = 1 + Pick(3);
        for (std::size_t m = 0; m < mutations; ++m) {
            Mutate(lines, lineEnd);
        }
        std::string bytes;
        for (const std::string& line : lines) {
            bytes += line + lineEnd;
        }
        if (Pick(10) == 0) {
            bytes.resize(Pick(bytes.size() + 1));  // truncated anywhere
        }
        switch (Pick(16)) {
            case 0:
                bytes = "\xEF\xBB\xBF" + bytes;  // UTF-8 with a byte-order mark
                break;
            case 1: {
                // Notepad's "Unicode": UTF-16, little-endian, with its mark.
                std::string utf16 = "\xFF\xFE";
                for (char c : bytes) {
                    utf16 += c;
                    utf16 += '\0';
                }
                bytes = utf16;
                break;
            }
            default:
                break;
        }
        return bytes;
    }

  private:
    std::size_t Pick(std::size_t n) { return n == 0 ? 0 : rng_() % n; }
    const std::string& AnyByte() { return ByteKinds[Pick(ByteKinds.size())]; }

    void Mutate(std::vector<std::string>& lines, std::string& lineEnd) {
        std::string& line = lines[Pick(lines.size())];
        switch (Pick(12)) {
            case 0:
                line.insert(Pick(line.size() + 1), AnyByte());
                break;
            case 1:
                if (!line.empty()) {
                    line.replace(Pick(line.size()), 1, AnyByte());
                }
                break;
            case 2:
            case 3:
                line += AnyByte();
                break;
            case 4:
                line = "\"" + line + "\"";
                break;
            case 5:
                line += Pick(2) == 0 ? ";" : ";;";
                break;
            case 6: {
                const char* ends[] = {"\n", "\r", "\r\r\n", "\n\r"};
                lineEnd = ends[Pick(4)];
                break;
            }
            case 7:
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(Pick(lines.size())));
                break;
            case 8:
                lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(Pick(lines.size() + 1)),
                             Pick(2) == 0 ? std::string() : lines[Pick(lines.size())]);
                break;
            case 9:
                lines.push_back(Pick(2) == 0 ? std::string("  ") : std::string("EXTRA"));
                break;
            case 10:
                line = Pick(2) == 0 ? std::string() : std::string("verjaardagsfeest");
                break;
            default:
                line += Pick(2) == 0 ? "\xA0" : "\t";
                break;
        }
    }

    std::mt19937 rng_;
};

// Whether a participant can type the byte's character at all.
bool CanType(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return value >= 0x20 && value != 0x7F && FromWindows1252(byte).has_value();
}

// The well-formed UTF-8 sequence of two or three bytes at text[at], if one
// starts there: its length and the character it stands for.
std::optional<std::pair<std::size_t, char32_t>> Utf8At(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return char32_t{static_cast<unsigned char>(text[i])}; };
    const auto continues = [&](std::size_t i) {
        return i < text.size() && (byte(i) & 0xC0) == 0x80;
    };
    if (byte(at) >= 0xC2 && byte(at) <= 0xDF && continues(at + 1)) {
        return std::pair{std::size_t{2}, (byte(at) & 0x1F) << 6 | (byte(at + 1) & 0x3F)};
    }
    if (byte(at) >= 0xE0 && byte(at) <= 0xEF && continues(at + 1) && continues(at + 2)) {
        const char32_t c =
            (byte(at) & 0x0F) << 12 | (byte(at + 1) & 0x3F) << 6 | (byte(at + 2) & 0x3F);
        if (c >= 0x800 && (c < 0xD800 || c > 0xDFFF)) {
            return std::pair{std::size_t{3}, c};
        }
    }
    return std::nullopt;
}

// What a participant types for a key word, as UTF-16; nothing when the word
// holds a character nobody can type. An editor that shows the file as UTF-8
// shows a sequence as its one character; a byte-order mark shows as nothing.
std::optional<std::u16string> Typed(std::string_view word) {
    std::u16string typed;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (const auto utf8 = Utf8At(word, i)) {
            if (utf8->second != 0xFEFF) {
                typed += utf8->second <= 0xFFFF ? char16_t(utf8->second) : u'?';
            }
            i += utf8->first - 1;
            continue;
        }
        const char byte = word[i];
        if (!CanType(byte)) {
            return std::nullopt;
        }
        if (byte == '"' || byte == ';') {
            continue;  // the spreadsheet's, not the word's
        }
        typed += byte == '\xA0' ? u' ' : *FromWindows1252(byte);
    }
    return typed;
}

// The file's lines as the program splits them: at LF, every CR dropped.
std::vector<std::string> Lines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::string line;
    bool inLine = false;
    for (char c : bytes) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
            inLine = false;
        } else {
            inLine = true;
            if (c != '\r') {
                line += c;
            }
        }
    }
    if (inLine) {
        lines.push_back(line);
    }
    return lines;
}

struct Oracle {
    KeyWordList words;
    std::vector<bool> faulty;  // per key word (from 0): typing it does not score
    std::vector<std::string> lines;
    int rightPosition = 0;  // of the typed sheet
    bool allTypeable = true;
};

Oracle Judge(std::string_view bytes) {
    Oracle oracle;
    oracle.words = ReadKeyWords(bytes);
    oracle.lines = Lines(bytes);
    Windows1252BoxTexts texts;
    for (int index = 1; index <= KeyWordCount; ++index) {
        const Word10& word = oracle.words[static_cast<std::size_t>(index - 1)];
        const KeyPosition at = KeyWordPosition(index);
        const std::optional<std::u16string> typed = Typed(word.view());
        oracle.allTypeable = oracle.allTypeable && typed.has_value();
        if (typed) {
            texts[BoxIndex(at.line, at.word)] = ToWindows1252(*typed);
        }
    }
    const WordGrid answers = FillAnswerGrid(texts);
    oracle.rightPosition = ComputeScores(answers, KeyGridOf(oracle.words)).RightPositionScore;
    for (int index = 1; index <= KeyWordCount; ++index) {
        const Word10& word = oracle.words[static_cast<std::size_t>(index - 1)];
        const KeyPosition at = KeyWordPosition(index);
        const bool typeable = Typed(word.view()).has_value();
        oracle.faulty.push_back(!typeable || word.empty() ||
                                !(answers.At(at.line, at.word) == word));
    }
    return oracle;
}

// Whether the line of the file holds UTF-8 where the program reads its word.
bool HoldsUtf8(const Oracle& oracle, int index) {
    const std::string& line = oracle.lines[static_cast<std::size_t>(index - 1)];
    for (std::size_t i = 0; i < line.size() && i < MaxWordLength; ++i) {
        if (Utf8At(line, i)) {
            return true;
        }
    }
    return false;
}

// Why an error finding of the key names no real fault; empty when it does.
std::string WhyNoFault(const Finding& finding, const Oracle& oracle, std::string_view bytes) {
    const auto faults =
        static_cast<std::size_t>(std::count(oracle.faulty.begin(), oracle.faulty.end(), true));
    switch (finding.kind) {
        case FindingKind::KeyTooFewLines:
            return oracle.lines.size() < KeyWordCount ? "" : "the key has 60 lines";
        case FindingKind::KeyWordsAfterKey:
            for (std::size_t n = KeyWordCount; n < oracle.lines.size(); ++n) {
                if (oracle.lines[n].find_first_not_of(" \t\x1A") != std::string::npos) {
                    return "";
                }
            }
            return "nothing after line 60";
        case FindingKind::KeyByteOrderMark:
            return bytes.starts_with("\xEF\xBB\xBF") ? "" : "no byte-order mark";
        case FindingKind::KeyUtf16:
            return bytes.starts_with("\xFF\xFE") ? "" : "no UTF-16 mark";
        case FindingKind::KeySeriesInRows:
            if (oracle.lines.size() >= KeyWordCount) {
                return "the key has 60 lines";
            }
            return std::any_of(
                       oracle.lines.begin(), oracle.lines.end(),
                       [](const std::string& line) { return line.find(';') != std::string::npos; })
                       ? ""
                       : "no semicolon in the key";
        case FindingKind::KeyWordsQuoted:
        case FindingKind::KeyWordsSemicolons: {
            // Two words at least that the mark spoils.
            const char mark = finding.kind == FindingKind::KeyWordsQuoted ? '"' : ';';
            int spoiled = 0;
            for (int index = 1; index <= static_cast<int>(oracle.faulty.size()); ++index) {
                const auto at = static_cast<std::size_t>(index - 1);
                spoiled += oracle.faulty[at] &&
                                   oracle.words[at].view().find(mark) != std::string_view::npos
                               ? 1
                               : 0;
            }
            return spoiled >= 2 ? "" : "fewer than two words spoiled by the mark";
        }
        case FindingKind::KeyWordEmptyMore:
        case FindingKind::KeyWordUtf8More:
        case FindingKind::KeyWordNotTypedMore:
        case FindingKind::KeyWordNotInCapitalsMore:
            return faults > 10 ? "" : "only " + std::to_string(faults) + " faulty words";
        default:
            break;
    }
    if (!finding.line || *finding.line < 1 || *finding.line > KeyWordCount) {
        return "a finding of a key word without its line";
    }
    const int index = static_cast<int>(*finding.line);
    if (finding.what.find(KeyWordPlace(index)) == std::string::npos) {
        return "the finding does not name " + KeyWordPlace(index);
    }
    if (finding.kind == FindingKind::KeyWordUntypeable) {
        // The byte it names, as "(<1A>), which", is in the word and cannot
        // be typed.
        const std::size_t at = finding.what.find(">), which");
        if (at == std::string::npos || at < 3 || finding.what.compare(at - 4, 2, "(<") != 0) {
            return "no byte named";
        }
        const char named =
            static_cast<char>(std::stoi(finding.what.substr(at - 2, 2), nullptr, 16));
        const std::string_view word = oracle.words[static_cast<std::size_t>(index - 1)].view();
        if (word.find(named) == std::string_view::npos || CanType(named)) {
            return "the byte it names is not an untypeable byte of the word";
        }
    }
    if (oracle.faulty[static_cast<std::size_t>(index - 1)] || HoldsUtf8(oracle, index)) {
        return "";
    }
    return "typing the word into its box scores it";
}

// A character typed in small letters or in capitals, as a keyboard gives it
// with Caps Lock off or on: for the letters that Windows-1252 has in both
// cases. Others (digits, signs, the sharp s) stay as they are.
char16_t TypedInCase(char16_t c, bool capital) {
    struct Pair {
        char16_t small;
        char16_t capital;
    };
    constexpr Pair OutsideRows[] = {{u'\u0161', u'\u0160'},
                                    {u'\u0153', u'\u0152'},
                                    {u'\u017E', u'\u017D'},
                                    {u'\u00FF', u'\u0178'}};
    for (const Pair& pair : OutsideRows) {
        if (c == pair.small || c == pair.capital) {
            return capital ? pair.capital : pair.small;
        }
    }
    const bool inRow =
        (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
        (c >= u'\u00C0' && c <= u'\u00FE' && c != u'\u00D7' && c != u'\u00F7' && c != u'\u00DF');
    if (!inRow) {
        return c;
    }
    return capital ? static_cast<char16_t>(c & ~0x20) : static_cast<char16_t>(c | 0x20);
}

// Whether the key word, typed as an editor shows it but all in small letters
// or all in capitals, scores in its box.
bool ScoresTypedInCase(const Word10& word, const std::u16string& shown, bool capital) {
    std::u16string typed = shown;
    for (char16_t& c : typed) {
        c = TypedInCase(c, capital);
    }
    return NormaliseWord(Word10(ToWindows1252(typed))) == word;
}

// The warning of a key word whose accented letters match only in their own
// case stands exactly where a word that scores as shown no longer scores
// when typed in small letters or in capitals.
// A key word after a byte-order mark is judged as it will be once the mark is
// gone, as the check speaks of it.
std::string WhyAccentedCaseIsWrong(const FolderReport& report, std::string_view key) {
    constexpr std::string_view Mark = "\xEF\xBB\xBF";
    const Oracle oracle = Judge(key.starts_with(Mark) ? key.substr(Mark.size()) : key);
    std::vector<bool> warned(KeyWordCount, false);
    // A word's first error is the one finding of that word.
    std::vector<bool> erred(KeyWordCount, false);
    bool counted = false;
    for (const Finding& finding : report.findings) {
        if (finding.kind == FindingKind::KeyWordAccentedCase) {
            warned[static_cast<std::size_t>(*finding.line - 1)] = true;
        }
        if (finding.severity == Severity::Error && finding.line && *finding.line <= KeyWordCount) {
            erred[static_cast<std::size_t>(*finding.line - 1)] = true;
        }
        counted = counted || finding.kind == FindingKind::KeyWordAccentedCaseMore;
        // A key whose lines are no words, one per line: no word is looked at.
        if (finding.kind == FindingKind::KeySeriesInRows || finding.kind == FindingKind::KeyUtf16) {
            return "";
        }
    }
    for (int index = 1; index <= KeyWordCount; ++index) {
        const auto at = static_cast<std::size_t>(index - 1);
        const Word10& word = oracle.words[at];
        const std::optional<std::u16string> shown = Typed(word.view());
        const bool caseMatters =
            !oracle.faulty[at] && shown &&
            (!ScoresTypedInCase(word, *shown, false) || !ScoresTypedInCase(word, *shown, true));
        if (warned[at] && !caseMatters) {
            return "key word " + std::to_string(index) + " is warned of, but scores in any case";
        }
        if (caseMatters && !warned[at] && !counted && !erred[at]) {
            return "key word " + std::to_string(index) + " scores only in one case, unwarned";
        }
    }
    return "";
}

TEST(ReadyScoresFuzzTest, ReadyMeansAPerfectSheetScoresSixty) {
    TempDir dir;
    WriteCleanFolder(dir);
    KeyMutator mutate(Seed);
    int ready = 0;
    int rejected = 0;
    for (int round = 0; round < Rounds; ++round) {
        const std::string key = mutate.Next();
        // A new file each round: rewriting one in place makes some file
        // systems write it out to the disk at once, round after round.
        std::filesystem::remove(dir.File("corword.txt"));
        dir.Write("corword.txt", key);
        const FolderReport report = CheckFolder(dir.path());
        const Oracle oracle = Judge(key);
        SCOPED_TRACE("round " + std::to_string(round) + ", key " + ::testing::PrintToString(key) +
                     "\n" + Describe(report));
        const std::string caseWrong = WhyAccentedCaseIsWrong(report, key);
        ASSERT_TRUE(caseWrong.empty()) << caseWrong;
        if (report.verdict == Verdict::Ready) {
            ++ready;
            ASSERT_TRUE(oracle.allTypeable) << "ready, but a key word cannot be typed";
            ASSERT_EQ(oracle.rightPosition, KeyWordCount)
                << "ready, but a perfect sheet does not score";
            continue;
        }
        ++rejected;
        for (const Finding& finding : report.findings) {
            if (finding.severity != Severity::Error) {
                continue;
            }
            ASSERT_EQ(finding.file, "corword.txt") << "an error outside the key";
            const std::string why = WhyNoFault(finding, oracle, key);
            ASSERT_TRUE(why.empty()) << FindingText(finding) << ": " << why;
        }
    }
    // Both ways were tried, many times each.
    EXPECT_GT(ready, Rounds / 20) << ready;
    EXPECT_GT(rejected, Rounds / 2) << rejected;
}

}  // namespace
}  // namespace woordreeks::testing
