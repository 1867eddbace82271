// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TestLayout.h"
#include "core/TextLines.h"
#include "core/Word10.h"

#include <array>
#include <concepts>
#include <cstddef>
#include <string_view>

namespace woordreeks {

// The 60 key words in the order of the file's lines: element n - 1 is key
// word n, shown at KeyWordPosition(n).
using KeyWordList = std::array<Word10, KeyWordCount>;

// Reads the key words from the bytes of an answer-key file, handed in as they
// are read. Key word n is the first ten bytes of the text of line n, the file
// split into lines by the rules of the text files; a Ctrl-Z is a byte like
// any other here. Where the bytes end inside a line or right after an LF (or
// the file is empty), that line's word is what it holds so far, empty after
// an LF; every later word is the single byte 0x1A.
class KeyWordParser {
  public:
    // Takes bytes from the front of run and returns how many it took: all of
    // them, unless the 60th word is complete within the run. Nothing after
    // that word's last byte is taken, so a long tail after it, even one on
    // the 60th line itself, never needs to be read.
    std::size_t Take(std::string_view run);

    // The file has no more bytes.
    void Finish();

    // Whether the 60th word is complete; Take then takes nothing.
    bool Done() const noexcept { return done_; }

    const KeyWordList& Words() const noexcept { return words_; }

  private:
    void EndWord();

    KeyWordList words_{};
    std::size_t current_ = 0;  // the word being read, from 0
    char word_[MaxWordLength] = {};
    std::size_t length_ = 0;
    bool full_ = false;  // the word has its ten bytes: the rest of its line is skipped
    bool done_ = false;
    LineSplitter lines_{CtrlZRule::IsText};
};

// Anything that hands out a file's bytes a buffered run at a time, such as
// the file layer's BufferedReader: Available() is the bytes buffered from the
// current position on, empty once there are no more; Skip(n) takes n of them.
template <typename T>
concept ByteRuns = requires(T& runs, std::size_t count) {
    { runs.Available() } -> std::convertible_to<std::string_view>;
    runs.Skip(count);
};

// The 60 key words of the bytes runs hands out; reads no further than the
// last byte of the 60th word. Throws what runs throws.
template <ByteRuns Runs>
KeyWordList ReadKeyWords(Runs& runs) {
    KeyWordParser parser;
    while (!parser.Done()) {
        const std::string_view run = runs.Available();
        if (run.empty()) {
            parser.Finish();
            break;
        }
        runs.Skip(parser.Take(run));
    }
    return parser.Words();
}

// The 60 key words of a whole file's bytes.
KeyWordList ReadKeyWords(std::string_view bytes);

// The key grid of the key words: each word in its box (KeyWordPosition), the
// boxes past each line's set size empty.
WordGrid KeyGridOf(const KeyWordList& words);

}  // namespace woordreeks
