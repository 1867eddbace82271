// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AnswerKey.h"

#include "core/TestLayout.h"
#include "platform/ByteSource.h"
#include "platform/File.h"

namespace woordreeks {
namespace {

constexpr int LF = '\n';
constexpr int CR = '\r';
constexpr char EndOfFileMark = 0x1A;

}  // namespace

Word10 KeyWordReader::ReadKeyWord() {
    Word10 word = TakeKeyWord();
    SkipRestOfLine();
    return word;
}

Word10 KeyWordReader::TakeKeyWord() {
    if (atEnd_) {
        return Word10(std::string_view(&EndOfFileMark, 1));
    }
    // Take the word.
    char word[MaxWordLength];
    std::size_t length = 0;
    while (length < MaxWordLength) {
        int byte = bytes_.Peek();
        if (byte < 0) {
            atEnd_ = true;
            break;
        }
        if (byte == LF) {
            break;
        }
        bytes_.Next();
        if (byte == CR) {
            if (bytes_.Peek() == LF) {
                break;  // the LF is left for SkipRestOfLine; the CR is spent
            }
            continue;  // a lone CR neither ends the line nor joins the word
        }
        word[length++] = static_cast<char>(byte);
    }
    return Word10(std::string_view(word, length));
}

void KeyWordReader::SkipRestOfLine() {
    while (!atEnd_) {
        int byte = bytes_.Next();
        if (byte < 0) {
            atEnd_ = true;
        } else if (byte == LF) {
            break;
        }
    }
}

WordGrid LoadAnswerKey(const std::string& path) {
    ReadFile file(path);
    WordGrid KeyGrid;
    {
        BufferedReader bytes(file);
        KeyWordReader reader(bytes);
        for (int line = 1; line <= LineCount; ++line) {
            for (int k = 1; k <= SetSizeTable[line]; ++k) {
                // Reading ends with the last word taken, so a long tail, even
                // one on the last line itself, costs nothing.
                bool last = line == LineCount && k == SetSizeTable[line];
                KeyGrid.At(line, k) = last ? reader.TakeKeyWord() : reader.ReadKeyWord();
            }
        }
    }
    file.Close();
    return KeyGrid;
}

}  // namespace woordreeks
