// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace woordreeks::testing {

// Every entry directly in folder, hidden ones included, by its name (UTF-8):
// a regular file with its bytes, a link as "(a link to TARGET)", anything
// else as "(not a file)". Two snapshots compare equal when nothing was
// created, changed or removed.
std::map<std::string, std::string> FolderSnapshot(const std::filesystem::path& folder);

}  // namespace woordreeks::testing
