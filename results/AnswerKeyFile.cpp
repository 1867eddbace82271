// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/AnswerKeyFile.h"

#include "core/AnswerKey.h"
#include "platform/ByteSource.h"
#include "platform/File.h"

namespace woordreeks {

WordGrid LoadAnswerKey(const std::string& path) {
    ReadFile file(path);
    KeyWordList words;
    {
        BufferedReader bytes(file);
        words = ReadKeyWords(bytes);
    }
    file.Close();
    return KeyGridOf(words);
}

}  // namespace woordreeks
