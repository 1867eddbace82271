// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

namespace woordreeks {

// The error codes the program names. They are Windows's own error numbers,
// for which the participant's messages were made; each file backend turns
// its system's errors into these, or passes its own number on.
namespace io_code {
inline constexpr int FileNotFound = 2;
inline constexpr int PathNotFound = 3;
inline constexpr int TooManyOpenFiles = 4;
inline constexpr int AccessDenied = 5;
inline constexpr int SharingViolation = 32;
inline constexpr int DiskFull = 112;
inline constexpr int DeviceError = 1117;
}  // namespace io_code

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

  private:
    int code_;
};

}  // namespace woordreeks
