// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/ByteSource.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace woordreeks {

// The operating system's handle of an open file, whatever its type there.
using NativeFile = std::intptr_t;
inline constexpr NativeFile NoFile = -1;

// An existing regular file opened for reading, shared with other readers and
// kept from writers until it is closed. Never creates a file, and never waits:
// anything that is not a regular file is refused before it is read.
class ReadFile final : public ByteSource {
  public:
    // Throws IoError: 2 missing, 3 bad path, 4 too many open files, 5 a folder,
    // anything else that is not a regular file (a FIFO, socket or device, also
    // through a link) or no right to read, 32 another program holds the file
    // in a way that excludes reading.
    explicit ReadFile(const std::string& path);
    ~ReadFile() override;  // closes quietly if Close was not reached
    ReadFile(const ReadFile&) = delete;
    ReadFile& operator=(const ReadFile&) = delete;

    std::size_t ReadSome(std::span<char> buf) override;

    // Moves back to the first byte.
    void Rewind();

    // Closes and lets other writers in again; throws IoError if the close fails.
    void Close();

  private:
    NativeFile file_ = NoFile;
};

// An existing regular file opened for appending, kept from every other reader
// and writer that asks for the same until it is closed. What is written is all
// or nothing: unless Commit succeeds, the file is truncated back to the size it
// had at the open, as long as it grew by exactly what this open wrote (another
// program's bytes are never truncated away).
class AppendFile {
  public:
    // Throws IoError as ReadFile does; 5 also for a file that may not be written.
    explicit AppendFile(const std::string& path);
    ~AppendFile();  // without a successful Commit: truncates back and closes quietly
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // Adds bytes at the end of the file. Output is buffered; throws IoError
    // when writing out the buffer fails, after truncating back.
    void Write(std::string_view bytes);

    // Reads bytes that the file held at the open, from offset on, into buf;
    // returns how many, fewer than asked only where SizeAtOpen ends them.
    // Throws IoError, after truncating back.
    std::size_t ReadAt(std::int64_t offset, std::span<char> buf);

    // Writes out what is buffered, makes it reach the disk and closes. On any
    // failure the file is truncated back before the original IoError is thrown.
    void Commit();

    std::int64_t SizeAtOpen() const noexcept { return sizeAtOpen_; }

  private:
    // Gives up: truncates back and closes, reporting nothing.
    void Abandon() noexcept;
    // Truncates back through the path once the handle is gone.
    void TruncateBackByPath() noexcept;
    void Flush();
    void WriteOut(std::string_view bytes);

    std::string path_;
    NativeFile file_ = NoFile;
    std::int64_t sizeAtOpen_ = 0;
    std::int64_t written_ = 0;
    // Which file this is, so that a truncation through the path can tell it
    // from one put in its place meanwhile.
    std::uint64_t volume_ = 0;
    std::uint64_t fileId_ = 0;
    std::string buffer_;
};

}  // namespace woordreeks
