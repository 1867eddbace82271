// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Windows headers as every Windows source of the program wants them:
// without the rarely used parts, and without the min and max macros that
// would break std::min and std::max.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

namespace woordreeks::win32 {

// Paths and texts are UTF-8 inside the program; Windows takes UTF-16.
std::wstring Wide(const std::string& text);
std::string Utf8(const wchar_t* text);

}  // namespace woordreeks::win32
