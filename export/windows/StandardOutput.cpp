// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/StandardOutput.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace woordreeks {

bool WriteStandardOutput(std::string_view bytes) {
    static const bool binary = ::_setmode(::_fileno(stdout), _O_BINARY) != -1;
    return binary && std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
}

bool FlushStandardOutput() {
    return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

}  // namespace woordreeks
