// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <string_view>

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
// rule's file is the name of the folder listed. Any is every call of the file
// layer, of whatever job, in the order they are made: a rule for Any with
// skip n acts at the call numbered n from 0.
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
        List,
        Any
    };

    // What a rule does to the call it matches. Instead: the call fails with
    // the rule's error and is not made (a Close is made all the same, as both
    // systems release the handle even when the close reports an error).
    // After: the call is made and returns what it returned; the rule only
    // runs meanwhile once it has.
    enum class When { Instead, After };

    struct Rule {
        Call call = Call::Open;
        int error = 0;          // the system's own error number
        std::string file = {};  // only calls on the file of this name, in any folder; empty: any
        int skip = 0;           // let this many matching calls through first
        bool always = false;    // keep failing after the first failure
        // Run each time the rule acts, just before the call returns (for
        // Close, once the file is closed): what another program might do in
        // that moment, or the end of a process killed there.
        std::function<void()> meanwhile = {};
        When when = When::Instead;
    };

    // Throws std::logic_error while another SysFault lives.
    explicit SysFault(Rule rule);
    SysFault(Rule first, Rule second);
    ~SysFault();
    SysFault(const SysFault&) = delete;
    SysFault& operator=(const SysFault&) = delete;

    // How many calls the rules acted on so far (made fail, or followed by
    // meanwhile).
    int Failures() const;
};

// Adds bytes at the end of the file at path as another program would that
// takes no lock and that no share mode keeps out (a shared folder that does
// not enforce them): on POSIX through an open of its own; on Windows, where
// the file layer's own share mode refuses every other writer, through a
// handle of its own to the file layer's open of a file of that name, while a
// SysFault lives (else through an open of its own). Throws
// std::runtime_error when it cannot.
void AppendAsUnlockedWriter(const std::string& path, std::string_view bytes);

}  // namespace woordreeks::testing
