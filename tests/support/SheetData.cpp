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

std::size_t BoxIndex(int line, int box) {
    return static_cast<std::size_t>(BoxCount * (line - 1) + (box - 1));
}

int KeyFileLine(int line, int position) {
    int fileLine = position;
    for (int before = 1; before < line; ++before) {
        fileLine += SetSizeTable[before];
    }
    return fileLine;
}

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

SheetTexts PerfectSheet(const std::vector<std::string>& words) {
    ExpectSixty("PerfectSheet", words);
    SheetTexts texts{};
    for (int line = 1; line <= LineCount; ++line) {
        for (int position = 1; position <= SetSizeTable[line]; ++position) {
            texts[BoxIndex(line, position)] =
                words[static_cast<std::size_t>(KeyFileLine(line, position) - 1)];
        }
    }
    return texts;
}

WordGrid KeyGrid(const std::vector<std::string>& words) {
    ExpectSixty("KeyGrid", words);
    WordGrid key;
    for (int line = 1; line <= LineCount; ++line) {
        for (int position = 1; position <= SetSizeTable[line]; ++position) {
            key.At(line, position) =
                Word10(words[static_cast<std::size_t>(KeyFileLine(line, position) - 1)]);
        }
    }
    return key;
}

SheetTexts LowerCase(SheetTexts texts) {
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
