// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Word10.h"

#include <string>

namespace woordreeks {

class BufferedReader;

// Hands out key words one per line by the answer-key file's rules: a word is
// the first ten bytes of its line; a CR is dropped unless it begins a CR LF
// line end; once the bytes have run out, every later word is the one byte 0x1A.
class KeyWordReader {
  public:
    explicit KeyWordReader(BufferedReader& bytes) : bytes_(bytes) {}

    // The next key word; the position moves to the start of the following
    // line. Throws IoError when reading the underlying file fails.
    Word10 ReadKeyWord();

    // The next key word without skipping the rest of its line, for the last
    // word wanted: nothing after it is read.
    Word10 TakeKeyWord();

  private:
    void SkipRestOfLine();

    BufferedReader& bytes_;
    bool atEnd_ = false;
};

// Reads the 60 key words of the file at path into the boxes 1 to SetSizeTable
// of each line; the other boxes stay empty. Throws IoError from the open, a
// read or the close; the file is closed on every path.
WordGrid LoadAnswerKey(const std::string& path);

}  // namespace woordreeks
