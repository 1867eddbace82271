// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace woordreeks {

// One line of UTF-8 text broken into lines for a console of columns
// characters, so that the console need not break it in the middle of a word
// ("wou" / "ld"). Each line holds at most columns - 1 characters (a line
// that filled the last column would leave an empty row behind it on some
// consoles); lines after the first are indented by two blanks more than the
// first.
//
// Lines break only at a blank between two plain words: words of letters and
// digits, with an apostrophe inside a word and punctuation before or after
// it. A blank next to anything else (a file name such as ketres.txt, a path,
// an option, a command's operator) and a blank inside quotes never breaks,
// so that a command in the text stays on one line, whole when copied and
// pasted. A run of words that cannot be broken and is longer than a line
// stays whole on a line of its own, where the console breaks it as before.
// A character counts one column. Text too narrow to wrap (fewer than 10
// columns) comes back as it is.
std::vector<std::string> WrapForConsole(std::string_view utf8, int columns);

}  // namespace woordreeks
