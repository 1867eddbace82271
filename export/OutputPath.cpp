// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/OutputPath.h"

#include <system_error>

namespace woordreeks {

std::filesystem::path Utf8Path(const std::string& path) {
    return std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(path.data()), path.size()));
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code missing;
    return std::filesystem::equivalent(Utf8Path(a), Utf8Path(b), missing);
}

}  // namespace woordreeks
