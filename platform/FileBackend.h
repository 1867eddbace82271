// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/NativeFile.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The primitives each operating system's file backend provides, and nothing
// more: the portable files (File.cpp, Inspection.cpp) build the program's
// rules over them. Every primitive makes its system calls through the
// backend's table of calls (on POSIX retrying what a signal interrupted) and
// throws IoError, turned from the system's own error in one place per
// backend.
// Only platform's own sources include this.
namespace woordreeks::backend {

// Which file an open handle is, so that a later open through the same path
// can tell it from a file put in its place meanwhile.
struct FileIdentity {
    std::uint64_t volume = 0;  // the device on POSIX, the volume serial number on Windows
    std::uint64_t fileId = 0;  // the inode number on POSIX, the file index on Windows
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

struct OpenedFile {
    NativeFile file = NoFile;
    FileIdentity identity;
    std::int64_t size = 0;  // taken once the lock is held, where the system locks
};

// Opens an existing regular file with the lock (POSIX) or the share mode
// (Windows) that use takes: readers share with readers, an appending open with
// nobody. Never creates a file, never waits. Throws IoError as ReadFile's
// constructor documents, but for an office program's lock file, which the
// portable open asks after; AppendFile's open also asks for the right to
// write.
OpenedFile OpenExisting(const std::string& path, LockUse use);

// Reads at the file position; fewer bytes than asked where the file ends
// sooner, 0 at its end.
std::size_t Read(NativeFile file, std::span<char> buf);

// Reads at offset, leaving the file position alone. At or past the end of
// the file a backend may return 0 or throw.
std::size_t ReadAt(NativeFile file, std::int64_t offset, std::span<char> buf);

// Writes some of bytes, at least one unless it throws, at the end of a file
// opened for appending: the end as the system knows it at that moment, so
// that the bytes follow those of any writer that took no lock (POSIX: append
// mode; Windows: the end-of-file position that WriteFile takes for an
// append, which holds where a shared folder does not enforce share modes).
std::size_t WriteAtEnd(NativeFile file, std::string_view bytes);

// The file position: after a WriteAtEnd, the end of the bytes it wrote,
// wherever the end of the file had moved to before them.
std::int64_t Position(NativeFile file);

// Moves the file position back to the first byte.
void Rewind(NativeFile file);

// Makes what was written reach the disk.
void Sync(NativeFile file);

// Truncates the file to size bytes.
void Truncate(NativeFile file, std::int64_t size);

std::int64_t Size(NativeFile file);

// Closes; the handle is gone afterwards even when this throws, so a close is
// never repeated.
void Close(NativeFile file);

// Whether anything stands at path, links followed; false as well when the
// stat itself fails.
bool Exists(const std::string& path);

// Whether anything stands at path, a link counted as itself, whether or not
// it leads anywhere. Throws IoError when the stat fails for any other reason
// than that nothing is there.
bool NameTaken(const std::string& path);

// Whether path still names the open file of that identity. False when
// nothing stands there any more; throws IoError when the stat fails. A
// backend whose open forbids renaming and removing the file while it is
// open answers true without asking the system.
bool StillAtPath(NativeFile file, const FileIdentity& identity, const std::string& path);

// Closes a handle that is being released, after an earlier failure or after
// reading only: what the close says would change nothing.
void CloseQuietly(NativeFile file) noexcept;

struct InspectionOpen {
    NativeFile file = NoFile;  // NoFile for anything but a regular file
    FileKind kind = FileKind::Other;
    std::int64_t size = 0;
};

// The open of InspectedFile: read access only, no lock, every kind of sharing,
// never a wait. Throws IoError as InspectedFile's constructor documents.
InspectionOpen OpenForInspection(const std::string& path);

}  // namespace woordreeks::backend
