#pragma once

#include "platform/ByteSource.h"

#include <cstdint>
#include <span>
#include <string>

namespace woordreeks {

// What an inspection found at a path, links followed.
enum class FileKind {
    Regular,
    Folder,
    Other,  // a FIFO, socket or device: nothing the program can read as a file
};

// The lock the program takes on a file: shared while it reads the file,
// exclusive while it appends to it.
enum class LockUse { Reading, Appending };

// An existing file opened to be looked at while the program may be using it:
// read access only, no lock taken, never a wait (a FIFO or device is opened
// without blocking and then left unread), never a file created, and the access
// time left alone where the system allows it.
class InspectedFile final : public ByteSource {
  public:
    // Throws IoError as the program's own open would: 2 missing, 3 bad path,
    // 4 too many open files, 5 no right to read. Something that is not a
    // regular file is no error here: Kind tells, even where it cannot be opened.
    explicit InspectedFile(const std::string& path);
    ~InspectedFile() override;
    InspectedFile(const InspectedFile&) = delete;
    InspectedFile& operator=(const InspectedFile&) = delete;

    FileKind Kind() const noexcept { return kind_; }

    // The size at the open; 0 for anything but a regular file.
    std::int64_t Size() const noexcept { return size_; }

    // Reads a regular file; anything else gives no bytes at all. Throws
    // IoError when the read fails.
    std::size_t ReadSome(std::span<char> buf) override;

    // Moves back to the first byte. Throws IoError when that fails.
    void Rewind();

    // Whether a lock that another open of the file holds right now would make
    // the program's own lock for use fail. Takes no lock itself. Throws
    // IoError when the system cannot tell.
    bool LockedAgainst(LockUse use) const;

  private:
    int fd_ = -1;
    FileKind kind_ = FileKind::Other;
    std::int64_t size_ = 0;
};

// Whether the user running this may open path for writing, found out without
// opening it: false for a read-only file, a read-only file system or a file
// marked unchangeable.
bool MayWrite(const std::string& path);

// What stands at a folder path, links followed.
enum class FolderState {
    Folder,
    Missing,
    NotAFolder,
    Unreachable,  // it exists but may not be looked into
};
FolderState LookAtFolder(const std::string& path);

}  // namespace woordreeks
