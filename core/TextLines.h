// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
// order: byte by byte (Split) for readers that look at each byte, or a chunk
// of text at a time (SplitChunks) for the copy of the participant record,
// which must keep up with the disk.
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

    // Splits run by the same rules, calling text(chunk) with a string_view of
    // each stretch of a line's text that holds no CR or LF (a line's text may
    // come in several chunks, never an empty one), cr() for each CR and
    // lineEnd() for each LF, in the order of the bytes. The calls return
    // nothing and cannot stop it: returns run's size, or how many bytes came
    // before a Ctrl-Z that ended the file.
    template <typename OnText, typename OnCr, typename OnLineEnd>
    std::size_t SplitChunks(std::string_view run, OnText&& text, OnCr&& cr, OnLineEnd&& lineEnd);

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

namespace text_lines_detail {

// Calls at(p) for each CR and each LF in [from, end), in order, until it
// returns false; returns where it stopped (end, or the byte at said no). The
// bytes are tested a word at a time and only the CRs and LFs cost a call:
// the text between them, most of a file, is never looked at byte by byte.
template <typename AtLineByte>
const char* ForEachCrOrLfByWords(const char* from, const char* end, AtLineByte&& at) {
    // Each byte's high bit set where it equals the wanted byte; exact for
    // every byte of the word, not only the first match.
    constexpr std::uint64_t Ones = 0x0101010101010101u;
    constexpr std::uint64_t Low7 = 0x7F7F7F7F7F7F7F7Fu;
    const auto equal = [](std::uint64_t word, unsigned char wanted) {
        const std::uint64_t x = word ^ (Ones * wanted);
        return ~(((x & Low7) + Low7) | x | Low7);
    };
    const char* block = from;
    for (; end - block >= 8; block += 8) {
        // Byte i of the block in bits 8i to 8i+7 whatever the machine's byte
        // order, so that the lowest match is the first; compilers make it one load.
        std::uint64_t word = 0;
        for (int i = 0; i < 8; ++i) {
            word |= std::uint64_t{static_cast<unsigned char>(block[i])} << (8 * i);
        }
        for (std::uint64_t found = equal(word, '\n') | equal(word, '\r'); found != 0;
             found &= found - 1) {
            const char* const p = block + std::countr_zero(found) / 8;
            if (!at(p)) {
                return p;
            }
        }
    }
    for (; block != end; ++block) {
        if ((*block == '\n' || *block == '\r') && !at(block)) {
            return block;
        }
    }
    return end;
}

// As ForEachCrOrLfByWords, sixteen bytes at a time where the processor has
// SSE2 (every x86-64), which halves the time of a file of short lines.
template <typename AtLineByte>
const char* ForEachCrOrLf(const char* from, const char* end, AtLineByte&& at) {
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const char* block = from;
    for (; end - block >= 16; block += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
        auto found = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr))));
        for (; found != 0; found &= found - 1) {
            const char* const p = block + std::countr_zero(found);
            if (!at(p)) {
                return p;
            }
        }
    }
    return ForEachCrOrLfByWords(block, end, at);
#else
    return ForEachCrOrLfByWords(from, end, at);
#endif
}

}  // namespace text_lines_detail

template <typename OnText, typename OnCr, typename OnLineEnd>
std::size_t LineSplitter::SplitChunks(std::string_view run, OnText&& text, OnCr&& cr,
                                      OnLineEnd&& lineEnd) {
    if (endOfFile_ || run.empty()) {
        return 0;
    }
    const bool ctrlZEndsFile = ctrlZ_ == CtrlZRule::EndsFile;
    const char* const begin = run.data();
    const char* const end = begin + run.size();
    if (atLineStart_ && ctrlZEndsFile && *begin == CtrlZ) {
        endOfFile_ = true;
        return 0;
    }
    const char* chunk = begin;  // the text not yet handed to text()
    const char* const stop = text_lines_detail::ForEachCrOrLf(begin, end, [&](const char* p) {
        if (p != chunk) {
            text(std::string_view(chunk, static_cast<std::size_t>(p - chunk)));
        }
        chunk = p + 1;
        if (*p == '\r') {
            cr();
            return true;
        }
        lineEnd();
        return !(ctrlZEndsFile && chunk != end && *chunk == CtrlZ);
    });
    if (stop != end) {
        endOfFile_ = true;  // a Ctrl-Z right after the LF at stop
        atLineStart_ = true;
        return static_cast<std::size_t>(stop + 1 - begin);
    }
    if (chunk != end) {
        text(std::string_view(chunk, static_cast<std::size_t>(end - chunk)));
    }
    atLineStart_ = end[-1] == '\n';
    return run.size();
}

}  // namespace woordreeks
