// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

namespace woordreeks::testing {

// Makes chosen system calls of the file layer, the check's inspection
// included, fail while the object lives, with a chosen error of the system's
// own (an errno on POSIX, a GetLastError code on Windows; support/NativeErrors.h
// names those that both systems know), for the failures that real files
// cannot be made to give. It puts its own table of calls in force through the
// same seam as FileCallLog: the one way a test replaces the file layer's calls.
//
// A call is named for the job it does. On Windows: Open is CreateFileW, Read
// a ReadFile at the file pointer, Pread a ReadFile at a given offset, Write
// WriteFile, Close CloseHandle, Lseek SetFilePointerEx, Fsync
// FlushFileBuffers, Fstat any of GetFileType, GetFileInformationByHandle and
// GetFileSizeEx, Ftruncate SetEndOfFile, Stat GetFileAttributesW, List
// FindFirstFileExW or FindNextFileW. On POSIX, Stat is stat, lstat or access
// (a stat by path), Lock the taking of a lock or the question which lock would
// refuse one, List opendir or readdir. Windows has no call for Lock (its
// sharing is taken by the open), so a Lock rule never fires there. A List
// rule's file is the name of the folder listed.
class SysFault {
  public:
    enum class Call {
        Open,
        Read,
        Pread,
        Write,
        Close,
        Lseek,
        Fsync,
        Fstat,
        Ftruncate,
        Lock,
        Stat,
        List
    };

    struct Rule {
        Call call = Call::Open;
        int error = 0;          // the system's own error number
        std::string file = {};  // only calls on the file of this name, in any folder; empty: any
        int skip = 0;           // let this many matching calls through first
        bool always = false;    // keep failing after the first failure
        // Run each time the rule makes a call fail, just before it returns
        // (for Close, once the file is closed): what another program might
        // do in that moment.
        std::function<void()> meanwhile = {};
    };

    // Throws std::logic_error while another SysFault lives.
    explicit SysFault(Rule rule);
    SysFault(Rule first, Rule second);
    ~SysFault();
    SysFault(const SysFault&) = delete;
    SysFault& operator=(const SysFault&) = delete;

    // How many calls the rules made fail so far.
    int Failures() const;
};

}  // namespace woordreeks::testing
