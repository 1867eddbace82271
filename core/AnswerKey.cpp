// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AnswerKey.h"

namespace woordreeks {

std::size_t KeyWordParser::Take(std::string_view run) {
    if (done_) {
        return 0;
    }
    return lines_.Split(
        run,
        [this](char byte) {
            if (!full_) {
                word_[length_++] = byte;
                if (length_ == MaxWordLength) {
                    EndWord();
                    full_ = !done_;
                }
            }
            return !done_;
        },
        [] { return true; },
        [this] {
            if (!full_) {
                EndWord();
            }
            full_ = false;
            return !done_;
        });
}

void KeyWordParser::Finish() {
    if (done_) {
        return;
    }
    if (!full_) {
        EndWord();
    }
    for (; current_ < words_.size(); ++current_) {
        words_[current_] = Word10(std::string_view(&CtrlZ, 1));
    }
    done_ = true;
}

void KeyWordParser::EndWord() {
    words_[current_] = Word10(std::string_view(word_, length_));
    length_ = 0;
    ++current_;
    done_ = current_ == words_.size();
}

KeyWordList ReadKeyWords(std::string_view bytes) {
    KeyWordParser parser;
    parser.Take(bytes);
    parser.Finish();
    return parser.Words();
}

WordGrid KeyGridOf(const KeyWordList& words) {
    WordGrid grid;
    for (int index = 1; index <= KeyWordCount; ++index) {
        const KeyPosition position = KeyWordPosition(index);
        grid.At(position.line, position.word) = words[static_cast<std::size_t>(index - 1)];
    }
    return grid;
}

}  // namespace woordreeks
