// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Answers.h"
#include "core/TestLayout.h"
#include "core/Word10.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The test's data as the tests build it: answer keys, their file bytes and
// the sheet's box order. Plain C++, for GoogleTest and QtTest tests alike.
namespace woordreeks::testing {

// The word of file line n in the standard test key: "W01" to "W60".
std::string StandardKeyWord(int fileLine);

// The 60 words of the standard test key, each file line in `replaced`
// holding that word instead (bytes as they stand).
std::vector<std::string> KeyWords(const std::map<int, std::string>& replaced = {});

// The first count (0 to 60) words of the standard test key, for a key file
// that stops early.
std::vector<std::string> FirstKeyWords(int count);

// The bytes of an answer-key file: every word followed by lineEnd.
std::string KeyFileBytes(const std::vector<std::string>& words = KeyWords(),
                         std::string_view lineEnd = "\r\n");

// The sheet of a participant who recalls every word in its own box: box
// (line, k) holds key word KeyWordIndex(line, k) for k up to the line's
// set size; every other box is empty. It scores 60, 60, 60, 20, 20, 20.
Windows1252BoxTexts PerfectSheet(const std::vector<std::string>& words = KeyWords());

// The key grid that a key file of these 60 words gives: each word, truncated to ten
// bytes, in the box where PerfectSheet puts it; every other box empty.
WordGrid KeyGridOfWords(const std::vector<std::string>& words = KeyWords());

// The texts with every 'A' to 'Z' in small letters, as a participant might
// type them; every other byte stays.
Windows1252BoxTexts LowerCase(Windows1252BoxTexts texts);

}  // namespace woordreeks::testing
