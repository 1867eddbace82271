#pragma once

#include <stdexcept>
#include <string>

namespace woordreeks {

// The program's one kind of failure: a file operation that did not succeed.
// Code is the number the participant sees ("I/O error 32"); the message is the
// fixed text for codes 2 to 5 and "I/O error <code>" for every other code.
class IoError : public std::runtime_error {
  public:
    explicit IoError(int code);

    int Code() const noexcept { return code_; }

    // The text shown for a code, without the trailing full stop the error
    // display may add.
    static std::string MessageFor(int code);

    // Translates an errno from a failed system call into the program's code.
    // This is the only place where errno values are interpreted.
    static IoError FromErrno(int errnum);

  private:
    int code_;
};

// Codes that have no errno of their own.
inline constexpr int SharingViolationCode = 32;

}  // namespace woordreeks
