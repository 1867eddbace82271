// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace woordreeks::testing {

// Puts a FIFO, or a socket's name, at path. Throws when the system refuses.
void MakeFifo(const std::string& path);
void MakeSocket(const std::string& path);

}  // namespace woordreeks::testing
