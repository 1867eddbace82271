// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SheetData.h"

#include "core/TestLayout.h"

#include <cstdio>
#include <cstdlib>

namespace woordreeks::testing {
namespace {

// A key of another length is a mistake in the test itself, not a finding.
void ExpectSixty(const char* caller, const std::vector<std::string>& words) {
    if (words.size() != KeyWordCount) {
        std::fprintf(stderr, "%s: %zu key words, not 60\n", caller, words.size());
        std::abort();
    }
}

}  // namespace

std::string StandardKeyWord(int fileLine) {
    return (fileLine < 10 ? "W0" : "W") + std::to_string(fileLine);
}

std::vector<std::string> KeyWords(const std::map<int, std::string>& replaced) {
    std::vector<std::string> words;
    for (int fileLine = 1; fileLine <= KeyWordCount; ++fileLine) {
        const auto word = replaced.find(fileLine);
        words.push_back(word != replaced.end() ? word->second : StandardKeyWord(fileLine));
    }
    return words;
}

std::vector<std::string> FirstKeyWords(int count) {
    if (count < 0 || count > KeyWordCount) {
        std::fprintf(stderr, "FirstKeyWords: %d key words, not 0 to 60\n", count);
        std::abort();
    }
    std::vector<std::string> words = KeyWords();
    words.resize(static_cast<std::size_t>(count));
    return words;
}

std::string KeyFileBytes(const std::vector<std::string>& words, std::string_view lineEnd) {
    std::string bytes;
    for (const std::string& word : words) {
        bytes += word;
        bytes += lineEnd;
    }
    return bytes;
}

Windows1252BoxTexts PerfectSheet(const std::vector<std::string>& words) {
    ExpectSixty("PerfectSheet", words);
    Windows1252BoxTexts texts{};
    for (int line = 1; line <= LineCount; ++line) {
        for (int position = 1; position <= SetSizeTable[line]; ++position) {
            texts[BoxIndex(line, position)] =
                words[static_cast<std::size_t>(KeyWordIndex(line, position) - 1)];
        }
    }
    return texts;
}

WordGrid KeyGridOfWords(const std::vector<std::string>& words) {
    ExpectSixty("KeyGridOfWords", words);
    WordGrid key;
    for (int index = 1; index <= KeyWordCount; ++index) {
        const KeyPosition position = KeyWordPosition(index);
        key.At(position.line, position.word) = Word10(words[static_cast<std::size_t>(index - 1)]);
    }
    return key;
}

Windows1252BoxTexts LowerCase(Windows1252BoxTexts texts) {
    for (std::string& text : texts) {
        for (char& byte : text) {
            if (byte >= 'A' && byte <= 'Z') {
                byte = static_cast<char>(byte - 'A' + 'a');
            }
        }
    }
    return texts;
}

}  // namespace woordreeks::testing
