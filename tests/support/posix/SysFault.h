#pragma once

#include "platform/posix/Sys.h"

#include <string>

namespace woordreeks::testing {

// Makes chosen system calls of the file layer fail while the object lives,
// for the failures that root cannot produce with real files.
class SysFault {
  public:
    enum class Call { Open, Read, Pread, Write, Close, Lseek, Fsync, Fstat, Ftruncate, Lock };

    struct Rule {
        Call call = Call::Open;
        int errnum = 0;
        std::string pathSuffix = {};  // only calls on a file whose path ends so; empty: any
        int skip = 0;                 // let this many matching calls through first
        bool always = false;          // keep failing after the first failure
    };

    explicit SysFault(Rule rule);
    SysFault(Rule first, Rule second);
    ~SysFault();
    SysFault(const SysFault&) = delete;
    SysFault& operator=(const SysFault&) = delete;

    // How many calls the rules made fail so far.
    int Failures() const;

  private:
    sys::ScopedCalls calls_;
};

}  // namespace woordreeks::testing
