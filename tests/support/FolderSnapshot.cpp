// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FolderSnapshot.h"

#include "support/FileBytes.h"

namespace woordreeks::testing {

namespace fs = std::filesystem;

std::map<std::string, std::string> FolderSnapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = PathUtf8(entry.path().filename());
        if (entry.is_symlink()) {
            entries[name] = "(a link to " + PathUtf8(fs::read_symlink(entry.path())) + ")";
        } else {
            entries[name] = entry.is_regular_file() ? ReadFileBytes(entry.path()) : "(not a file)";
        }
    }
    return entries;
}

}  // namespace woordreeks::testing
