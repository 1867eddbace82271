// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/OfficeLockFile.h"

#include "platform/FileBackend.h"

namespace woordreeks {

std::string OfficeLockFileOf(const std::string& path) {
    // Both separators on every system: the program's own names hold neither,
    // and a folder path from Windows may hold either.
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(0, nameStart) + ".~lock." + path.substr(nameStart) + "#";
}

bool HasOfficeLockFile(const std::string& path) {
    return backend::Exists(OfficeLockFileOf(path));
}

}  // namespace woordreeks
