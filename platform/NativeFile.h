// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The few types that the portable file layer and each backend's primitives
// share: below File.h and Inspection.h, so that the backend's list of
// primitives needs neither.
namespace woordreeks {

// The operating system's handle of an open file, whatever its type there.
using NativeFile = std::intptr_t;
inline constexpr NativeFile NoFile = -1;

// How the program holds a file while it saves: to read it (others may read
// along) or to append to it (nobody else may have it). On Linux that is a lock
// taken at the open, on Windows the share mode of the open itself.
enum class LockUse { Reading, Appending };

// What an inspection found at a path, links followed.
enum class FileKind {
    Regular,
    Folder,
    Other,  // a FIFO, socket or device: nothing the program can read as a file
};

}  // namespace woordreeks
