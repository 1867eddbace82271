// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TestLayout.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace woordreeks {

// At most ten single-byte characters, any byte value. A longer text is truncated
// to its first ten bytes; equality is length and bytes, nothing folded.
class Word10 {
  public:
    constexpr Word10() = default;
    constexpr Word10(std::string_view text)  // NOLINT: implicit by design, truncation is silent
        : length_(static_cast<std::uint8_t>(text.size() < MaxWordLength ? text.size()
                                                                        : MaxWordLength)) {
        for (std::size_t i = 0; i < length_; ++i) {
            bytes_[i] = text[i];
        }
    }

    constexpr std::size_t size() const noexcept { return length_; }
    constexpr bool empty() const noexcept { return length_ == 0; }
    constexpr std::string_view view() const noexcept { return {bytes_.data(), length_}; }
    std::string str() const { return std::string(view()); }

    friend constexpr bool operator==(const Word10& a, const Word10& b) noexcept {
        return a.view() == b.view();
    }

  private:
    std::array<char, MaxWordLength> bytes_{};
    std::uint8_t length_ = 0;
};

// 15 lines by 6 boxes of words, both numbered from 1.
class WordGrid {
  public:
    Word10& At(int line, int box) { return cells_[BoxIndex(line, box)]; }
    const Word10& At(int line, int box) const { return cells_[BoxIndex(line, box)]; }

    friend bool operator==(const WordGrid&, const WordGrid&) = default;

  private:
    std::array<Word10, BoxTotal> cells_{};
};

}  // namespace woordreeks
