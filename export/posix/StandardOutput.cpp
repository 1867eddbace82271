// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/StandardOutput.h"

#include <cstdio>

namespace woordreeks {

bool WriteStandardOutput(std::string_view bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
}

bool FlushStandardOutput() {
    return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

}  // namespace woordreeks
