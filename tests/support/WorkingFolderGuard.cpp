// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/WorkingFolderGuard.h"

#include <cstdlib>
#include <system_error>

namespace woordreeks::testing {

namespace fs = std::filesystem;

WorkingFolderGuard::WorkingFolderGuard(const fs::path& folder) : previous_(fs::current_path()) {
#ifndef _WIN32
    const char* shellName = std::getenv("PWD");
    hadShellName_ = shellName != nullptr;
    shellName_ = hadShellName_ ? shellName : "";
#endif
    if (!folder.empty()) {
        fs::current_path(folder);
    }
}

WorkingFolderGuard::~WorkingFolderGuard() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
#ifndef _WIN32
    if (hadShellName_) {
        ::setenv("PWD", shellName_.c_str(), 1);
    } else {
        ::unsetenv("PWD");
    }
#endif
}

}  // namespace woordreeks::testing
