// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Answers.h"

namespace woordreeks {

Word10 NormaliseWord(const Word10& word) {
    std::string scratch;
    for (char byte : word.view()) {
        if (byte == ' ') {
            continue;
        }
        if (byte >= 'a' && byte <= 'z') {
            byte = static_cast<char>(byte - ('a' - 'A'));
        }
        scratch.push_back(byte);
    }
    return Word10(scratch);
}

WordGrid FillAnswerGrid(const Windows1252BoxTexts& texts) {
    WordGrid answerGrid;
    // Every text is truncated to ten bytes before any blank is removed, so a long
    // text with blanks loses its end, not its blanks.
    for (std::size_t n = 0; n < texts.size(); ++n) {
        const BoxPlace place = BoxAt(n);
        answerGrid.At(place.line, place.box) = Word10(texts[n]);
    }
    for (int line = 1; line <= LineCount; ++line) {
        for (int box = 1; box <= BoxCount; ++box) {
            answerGrid.At(line, box) = NormaliseWord(answerGrid.At(line, box));
        }
    }
    return answerGrid;
}

}  // namespace woordreeks
