// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/windows/Win32.h"

#include <string>
#include <string_view>

namespace woordreeks::testing {

// A console of this process's own, as Explorer makes one for a console
// program it starts: the process is alone on it. While the object lives the
// process's standard input, output and error are that console; then the
// console goes and the handles of before come back. One at a time.
class OwnConsole {
  public:
    OwnConsole();
    ~OwnConsole();
    OwnConsole(const OwnConsole&) = delete;
    OwnConsole& operator=(const OwnConsole&) = delete;

    // Whether the console was made; the test cannot go on without it.
    bool Made() const { return output_ != INVALID_HANDLE_VALUE && input_ != INVALID_HANDLE_VALUE; }

    // Every character of the screen buffer up to the cursor's row, row
    // after row: a line wider than the buffer runs on, and the blanks that
    // fill a row stay.
    std::wstring Screen() const;

    // Puts key presses into the console's input, as if typed; L'\r' is Enter.
    void Type(std::wstring_view keys) const;

    // How many key presses are still to be read (a key's release, which
    // follows the Enter that ends a read, does not count).
    DWORD PendingKeys() const;

  private:
    HANDLE saved_[3] = {};
    HANDLE output_ = INVALID_HANDLE_VALUE;
    HANDLE input_ = INVALID_HANDLE_VALUE;
};

}  // namespace woordreeks::testing
