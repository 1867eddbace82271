// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>

namespace woordreeks {

// The tools take paths as UTF-8 bytes on every system; std::filesystem
// would read a plain string in the Windows code page.
std::filesystem::path Utf8Path(const std::string& path);

// Whether both paths lead to one existing file: by another name, a link, or
// (on Windows) the name in other capitals. The table and the page refuse an
// output that is one of their inputs, which they would truncate before
// reading it.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace woordreeks
