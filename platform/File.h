#pragma once

#include "platform/ByteSource.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace woordreeks {

// An existing file opened for reading, holding a shared lock on the whole file
// so that no other program writes it meanwhile. Never creates a file.
class ReadFile final : public ByteSource {
  public:
    // Throws IoError: 2 missing, 3 bad path, 4 too many open files, 5 a folder
    // or no right to read, 32 another open holds a conflicting lock.
    explicit ReadFile(const std::string& path);
    ~ReadFile() override;  // closes quietly if Close was not reached
    ReadFile(const ReadFile&) = delete;
    ReadFile& operator=(const ReadFile&) = delete;

    std::size_t ReadSome(std::span<char> buf) override;

    // Moves back to the first byte.
    void Rewind();

    // Closes and releases the lock; throws IoError if the close fails.
    void Close();

  private:
    int fd_ = -1;
};

// An existing file opened for appending, holding an exclusive lock on the
// whole file. What is written is all or nothing: unless Commit succeeds, the
// file is cut back to the size it had at the open.
class AppendFile {
  public:
    // Throws IoError as ReadFile does; 5 also for a file that may not be written.
    explicit AppendFile(const std::string& path);
    ~AppendFile();  // without a successful Commit: cuts back and closes quietly
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // Adds bytes at the end of the file. Output is buffered; throws IoError
    // when writing out the buffer fails.
    void Write(std::string_view bytes);

    // Flushes to the disk and closes. On any failure the file is cut back to
    // its size at the open before the original IoError is thrown.
    void Commit();

    std::int64_t SizeAtOpen() const noexcept { return sizeAtOpen_; }

  private:
    // Gives up: cuts back to the size at the open and closes, reporting nothing.
    void Abandon() noexcept;
    void Flush();
    void WriteOut(std::string_view bytes);
    [[noreturn]] void Fail(int errnum);
    void CutBackByPath() noexcept;

    std::string path_;
    int fd_ = -1;
    std::int64_t sizeAtOpen_ = 0;
    std::int64_t written_ = 0;
    std::uint64_t device_ = 0;
    std::uint64_t inode_ = 0;
    std::string buffer_;
};

}  // namespace woordreeks
