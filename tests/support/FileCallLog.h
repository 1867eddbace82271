// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace woordreeks::testing {

// Records the opens, flushes and closes of the file layer while it lives, as
// "open corword.txt", "flush ketres.txt", "close ketres.txt": the system
// calls that do those jobs (open, fsync, close; CreateFileW,
// FlushFileBuffers, CloseHandle), by the file's name without its folder; and
// apart from them every call, of whatever job. It watches the calls through
// the same seam as SysFault; one at a time.
class FileCallLog {
  public:
    // Throws std::logic_error while another FileCallLog lives.
    FileCallLog();
    ~FileCallLog();
    FileCallLog(const FileCallLog&) = delete;
    FileCallLog& operator=(const FileCallLog&) = delete;

    const std::vector<std::string>& Entries() const;

    // Every call in the order made, each as its job (SysFault's names in
    // small letters, "flush" for Fsync, "truncate" for Ftruncate) and the
    // file's name: "pread vketres.txt", "stat .~lock.ketres.txt#". The call
    // numbered n from 0 here is the one a SysFault rule for Call::Any with
    // skip n acts on, as long as the calls are the same.
    const std::vector<std::string>& EveryCall() const;
};

}  // namespace woordreeks::testing
