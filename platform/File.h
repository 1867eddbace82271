// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/ByteSource.h"
#include "platform/NativeFile.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace woordreeks {

// The most an append gathers before it writes: what is written between two
// flushes, up to this size, is handed to the system in one write, so neither
// a kill between two calls nor another writer that takes no lock can leave
// part of it. Past it, what is gathered goes out as soon as the next bytes
// would not fit, and a run of this size or more handed to Write at once goes
// out in one write of its own, however long.
inline constexpr std::size_t WholeWriteLimit = 4 * 1024 * 1024;

// Whether anything stands at path: a file of any kind, or a link, counted as
// itself even where it leads nowhere. Never opens it. Throws IoError when the
// stat fails for any other reason than that nothing is there.
bool NameExists(const std::string& path);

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

    // Reads bytes that the file held at the open, from offset on, into buf;
    // returns how many, fewer than asked only where SizeAtOpen ends them.
    // Where ReadSome goes on reading is undefined afterwards (Rewind).
    std::size_t ReadAt(std::int64_t offset, std::span<char> buf);

    // Moves back to the first byte.
    void Rewind();

    // Closes and lets other writers in again; throws IoError if the close fails.
    void Close();

    // The size under the lock taken at the open.
    std::int64_t SizeAtOpen() const noexcept { return sizeAtOpen_; }

  private:
    NativeFile file_ = NoFile;
    std::int64_t sizeAtOpen_ = 0;
};

// An existing regular file opened for appending, kept from every other reader
// and writer that asks for the same until it is closed, and read through the
// same open. What is written is all or nothing: unless Commit succeeds (or
// Keep is reached), the file is rolled back: truncated to where this open's
// bytes begin, as long as the file ends exactly with them (another program's
// bytes, before or after them, are never truncated away).
class AppendFile {
  public:
    // Throws IoError as ReadFile does; 5 also for a file that may not be written.
    explicit AppendFile(const std::string& path);
    ~AppendFile();  // without a successful Commit: rolls back and closes quietly
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // Adds bytes at the end of the file. Output is buffered up to
    // WholeWriteLimit, so that everything written between two flushes goes
    // out in one write when it fits; throws IoError when writing out the
    // buffer fails, after rolling back.
    void Write(std::string_view bytes);

    // Writes out what is buffered, at the end of the file as it stands then,
    // without waiting for the disk; throws IoError after rolling back.
    void Flush();

    // Reads bytes that the file held at the open, from offset on, into buf;
    // returns how many, fewer than asked only where SizeAtOpen ends them.
    // Throws IoError, after rolling back.
    std::size_t ReadAt(std::int64_t offset, std::span<char> buf);

    // Flush, then makes what was written reach the disk; the file stays
    // open and locked. On failure it is rolled back and closed before the
    // IoError is thrown.
    void Sync();

    // Keeps what has been written: from here on no failure and no destructor
    // truncates it, only what is written later.
    void Keep() noexcept;

    // Throws IoError 2, as for a file that has vanished, when the path no
    // longer names this file (renamed away, replaced by another or removed
    // since the open), or the IoError of the stat itself; rolls back and
    // closes first. Where the open's share mode forbids both (Windows),
    // nothing can have happened and nothing is asked.
    void CheckStillAtPath();

    // Writes out what is buffered and closes, without waiting for the disk:
    // Sync comes first. When the close fails, what was written and not kept
    // is truncated through the path before the IoError is thrown.
    void Close();

    // Sync, CheckStillAtPath and Close: on any failure the file is rolled
    // back before the original IoError is thrown.
    void Commit();

    std::int64_t SizeAtOpen() const noexcept { return sizeAtOpen_; }

    // Where the file ended right after this open's last write, as the system
    // says (SizeAtOpen before the first): after the bytes of any writer that
    // took no lock and came first. Bytes still buffered do not count.
    std::int64_t End() const noexcept { return end_; }

  private:
    // Truncates what this open wrote and did not keep, and closes, reporting
    // nothing.
    void RollBackAndClose() noexcept;
    // The same roll-back through the path, once the handle is gone.
    void RollBackByPath() noexcept;
    // Whether a file of size ends with what this open wrote and did not keep,
    // all in one run, so that a truncation to start_ takes back only that.
    bool EndsWithOwnBytes(std::int64_t size) const noexcept;
    void WriteOut(std::string_view bytes);
    // Takes note of a write of put bytes that ended at end.
    void NoteWrite(std::size_t put, std::int64_t end) noexcept;

    std::string path_;
    NativeFile file_ = NoFile;
    std::int64_t sizeAtOpen_ = 0;
    // The bytes written and not kept: [start_, end_), written_ of them, in
    // one run unless another writer's bytes came between two writes.
    std::int64_t start_ = 0;
    std::int64_t end_ = 0;
    std::int64_t written_ = 0;
    bool oneRun_ = true;
    // Which file this is, so that a truncation through the path can tell it
    // from one put in its place meanwhile.
    std::uint64_t volume_ = 0;
    std::uint64_t fileId_ = 0;
    std::string buffer_;
};

}  // namespace woordreeks
