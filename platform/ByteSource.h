// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

namespace woordreeks {

// Anything that hands out bytes in order: an open file or, in tests, memory.
class ByteSource {
  public:
    virtual ~ByteSource() = default;

    // Fills the front of buf and returns how many bytes it put there; 0 means
    // the source has no more bytes. Throws IoError when the source fails.
    virtual std::size_t ReadSome(std::span<char> buf) = 0;
};

// Bytes held in memory. The view must outlive the source.
class MemorySource final : public ByteSource {
  public:
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
    std::size_t ReadSome(std::span<char> buf) override;

  private:
    std::string_view bytes_;
};

// Reads a source a block at a time and hands it out byte by byte.
class BufferedReader {
  public:
    static constexpr std::size_t BlockSize = 64 * 1024;

    explicit BufferedReader(ByteSource& source);
    BufferedReader(const BufferedReader&) = delete;
    BufferedReader& operator=(const BufferedReader&) = delete;

    // The next byte without taking it, or -1 once the source is exhausted.
    int Peek() {
        if (pos_ == end_ && !Refill()) {
            return -1;
        }
        return static_cast<unsigned char>(block_.get()[pos_]);
    }

    // Takes the byte Peek would return.
    int Next() {
        int byte = Peek();
        if (byte >= 0) {
            ++pos_;
        }
        return byte;
    }

    // The bytes buffered from the current position on, taking none of them;
    // empty once the source is exhausted. Lets callers move whole runs.
    std::string_view Available() {
        if (pos_ == end_ && !Refill()) {
            return {};
        }
        return {block_.get() + pos_, end_ - pos_};
    }

    // Takes count bytes of those Available returned.
    void Skip(std::size_t count) { pos_ += count; }

  private:
    bool Refill();

    ByteSource& source_;
    std::unique_ptr<char[]> block_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool exhausted_ = false;
};

}  // namespace woordreeks
