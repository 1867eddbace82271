// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace woordreeks::testing {

// Writes bytes to the file at path, creating it or replacing what it held.
// Throws std::runtime_error when the file cannot be written.
void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes);

// Every byte of the file at path. Throws std::runtime_error when it cannot be
// read.
std::string ReadFileBytes(const std::filesystem::path& path);

// The path's name in UTF-8, as messages and snapshots show it on every system.
std::string PathUtf8(const std::filesystem::path& path);

}  // namespace woordreeks::testing
