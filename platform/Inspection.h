// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/ByteSource.h"
#include "platform/NativeFile.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace woordreeks {

// An existing file opened for inspection while the program may be using it:
// read access only, no lock taken and every kind of sharing allowed, so that
// the save's open never fails for its sake; never a wait (a FIFO or
// device is opened without blocking and then left unread), never a file
// created, and the access time left alone where the system allows it.
class InspectedFile final : public ByteSource {
  public:
    // Throws IoError as the save's open would: 2 missing, 3 bad path,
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

    // Whether another open of the file keeps out the save's open for
    // use right now, so that the save would fail with a sharing violation.
    // On Linux it asks for the locks that would refuse the save's and takes
    // none. On Windows the only way to know is to try: it opens the file
    // exactly as the program does and closes it at once, so that for those
    // few microseconds the save's open, or another writer's, could be
    // the one refused. Throws IoError when the system cannot tell.
    bool LockedAgainst(LockUse use) const;

  private:
    std::string path_;
    NativeFile file_ = NoFile;
    FileKind kind_ = FileKind::Other;
    std::int64_t size_ = 0;
};

// Whether the user running this may open path for writing: false for a
// read-only file, a read-only file system or a file marked unchangeable. On
// Linux found out without opening it; on Windows from the read-only attribute
// and then, for the rights only an open can tell, an open for writing that
// shares everything and is closed at once.
bool MayWrite(const std::string& path);

// Whether anything stands at path right now, asked as the save asks for a
// lock file beside a document (links followed on POSIX; on Windows the name
// itself); false where nothing does. Throws IoError when the stat fails for
// any other reason.
bool StandsAt(const std::string& path);

// What stands at a folder path, links followed.
enum class FolderState {
    Folder,
    Missing,
    NotAFolder,
    Unreachable,  // it exists but may not be listed or entered
};
FolderState ProbeFolder(const std::string& path);

// The names in a folder, "." and ".." left out, links and all, in no order;
// on Windows in UTF-8. Throws IoError when the folder cannot be listed, at
// the start or part way: a list cut short would hide names that are there.
std::vector<std::string> FolderEntries(const std::string& folder);

}  // namespace woordreeks
