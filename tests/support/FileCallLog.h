// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace woordreeks::testing {

// Records the opens, flushes and closes of the file layer while it lives, as
// "open corword.txt", "flush ketres.txt", "close ketres.txt": the system
// calls that do those jobs (open, fsync, close; CreateFileW,
// FlushFileBuffers, CloseHandle), by the file's name without its folder. It
// watches the calls through the same seam as SysFault; one at a time.
class FileCallLog {
  public:
    // Throws std::logic_error while another FileCallLog lives.
    FileCallLog();
    ~FileCallLog();
    FileCallLog(const FileCallLog&) = delete;
    FileCallLog& operator=(const FileCallLog&) = delete;

    const std::vector<std::string>& Entries() const;
};

}  // namespace woordreeks::testing
