// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>

namespace woordreeks::testing {

// Enters folder (none: stays where it is) and, when it goes, puts the
// process's working folder back as it was, and on POSIX systems the shell's
// name for it (PWD) too, so that a test can change both.
class WorkingFolderGuard {
  public:
    explicit WorkingFolderGuard(const std::filesystem::path& folder = {});
    ~WorkingFolderGuard();
    WorkingFolderGuard(const WorkingFolderGuard&) = delete;
    WorkingFolderGuard& operator=(const WorkingFolderGuard&) = delete;

  private:
    std::filesystem::path previous_;
    bool hadShellName_ = false;
    std::string shellName_;
};

}  // namespace woordreeks::testing
