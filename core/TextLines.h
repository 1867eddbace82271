// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string_view>

namespace woordreeks {

// The rules by which the program splits its text files into lines: an LF ends
// a line; a CR is never part of a line's text, wherever it stands; the last
// line needs no LF; and in the participant record file a Ctrl-Z where a line
// begins ends the file.
inline constexpr char CtrlZ = 0x1A;

// Whether a Ctrl-Z where a line begins ends the file (the participant record
// file) or is a byte like any other (the answer key and the results table).
enum class CtrlZRule { EndsFile, IsText };

// Splits a text file into lines, fed the file's bytes a run at a time, in
// order. Inline and free of calls of its own, as the participant record is
// copied through it byte by byte at the disk's speed.
class LineSplitter {
  public:
    explicit constexpr LineSplitter(CtrlZRule ctrlZ) : ctrlZ_(ctrlZ) {}

    // Takes bytes from the front of run, calling text(byte) for each byte of
    // a line's text, cr() for each CR and lineEnd() for the LF that ends each
    // line; each returns whether to go on. Returns how many bytes it took:
    // all of run, unless a call said to stop (its byte is taken) or a Ctrl-Z
    // ended the file (it is not; nothing is taken from then on).
    template <typename OnText, typename OnCr, typename OnLineEnd>
    std::size_t Split(std::string_view run, OnText&& text, OnCr&& cr, OnLineEnd&& lineEnd);

    // Whether a Ctrl-Z has ended the file.
    constexpr bool EndOfFile() const noexcept { return endOfFile_; }

    // Whether a line has begun that no LF has ended yet: once the bytes have
    // run out, that is the file's last line, which needs no LF. A CR alone is
    // such a line too, an empty one.
    constexpr bool InLine() const noexcept { return !atLineStart_; }

  private:
    CtrlZRule ctrlZ_;
    bool atLineStart_ = true;
    bool endOfFile_ = false;
};

template <typename OnText, typename OnCr, typename OnLineEnd>
std::size_t LineSplitter::Split(std::string_view run, OnText&& text, OnCr&& cr,
                                OnLineEnd&& lineEnd) {
    if (endOfFile_) {
        return 0;
    }
    // The state in locals for the loop: a caller's writes through a char*
    // could alias the members, which would then be reloaded for every byte.
    bool atLineStart = atLineStart_;
    const bool ctrlZEndsFile = ctrlZ_ == CtrlZRule::EndsFile;
    std::size_t used = 0;
    while (used < run.size()) {
        const char byte = run[used];
        if (atLineStart && byte == CtrlZ && ctrlZEndsFile) {
            endOfFile_ = true;
            break;
        }
        ++used;
        atLineStart = byte == '\n';
        const bool goOn = byte == '\n' ? lineEnd() : byte == '\r' ? cr() : text(byte);
        if (!goOn) {
            break;
        }
    }
    atLineStart_ = atLineStart;
    return used;
}

}  // namespace woordreeks
