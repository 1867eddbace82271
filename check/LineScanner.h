// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/TextLines.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace woordreeks {

class BufferedReader;

// Walks the lines of a file as the program reads them (LineSplitter). Keeps
// the facts the check needs of each line and only the first headSize bytes of
// its text, so a line of any length costs no more memory than a short one.
class LineScanner {
  public:
    static constexpr std::size_t HeadSize = 64;

    LineScanner(BufferedReader& bytes, CtrlZRule ctrlZ, std::size_t headSize = HeadSize)
        : bytes_(bytes), lines_(ctrlZ), headSize_(headSize) {}

    // Moves to the next line; false once no byte is left, or where a Ctrl-Z
    // ends the file. Throws IoError when reading fails.
    bool Next();

    std::int64_t Number() const noexcept { return number_; }  // from 1
    std::string_view Head() const noexcept { return head_; }  // first headSize bytes
    std::int64_t Length() const noexcept { return length_; }  // bytes of text
    bool WholeInHead() const noexcept { return length_ == static_cast<std::int64_t>(head_.size()); }
    std::int64_t Commas() const noexcept { return commas_; }
    std::int64_t Semicolons() const noexcept { return semicolons_; }
    bool HasQuote() const noexcept { return quote_; }
    bool HasNul() const noexcept { return nul_; }
    bool HasCtrlZ() const noexcept { return ctrlZ_; }  // in the text
    bool EndedWithLineFeed() const noexcept { return endedWithLineFeed_; }
    bool EndedWithCrLf() const noexcept { return endedWithCrLf_; }
    // A CR that ends no line and is followed by more of the file.
    bool HasLoneCr() const noexcept { return loneCr_; }
    // The file's last byte is a CR right after this line's text, which the
    // program drops: a line end that lacks its LF.
    bool EndsInCr() const noexcept { return endsInCr_; }
    int LastByte() const noexcept { return lastByte_; }  // of the text; -1 if empty
    // Whether a Ctrl-Z where a line begins ended the file, in a file whose rule
    // says so: Next has then returned false.
    bool EndedAtCtrlZ() const noexcept { return lines_.EndOfFile(); }

  private:
    void TakeText(char byte);

    BufferedReader& bytes_;
    LineSplitter lines_;
    std::size_t headSize_;
    std::int64_t number_ = 0;
    std::string head_;
    std::int64_t length_ = 0;
    std::int64_t commas_ = 0;
    std::int64_t semicolons_ = 0;
    bool quote_ = false;
    bool nul_ = false;
    bool ctrlZ_ = false;
    bool endedWithLineFeed_ = false;
    bool endedWithCrLf_ = false;
    bool loneCr_ = false;
    bool endsInCr_ = false;
    bool pendingCr_ = false;
    int lastByte_ = -1;
};

}  // namespace woordreeks
