// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/OpenInBrowser.h"

#include <windows.h>
// After windows.h, whose types it needs.
#include <shellapi.h>

#include <string>

namespace woordreeks {
namespace {

std::wstring Wide(const std::string& utf8) {
    const int size =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                          size);
    return wide;
}

}  // namespace

std::string OpenInBrowser(const std::string& path) {
    // Values above 32 mean success; the handle is a number here, no pointer.
    const auto result = reinterpret_cast<INT_PTR>(
        ::ShellExecuteW(nullptr, L"open", Wide(path).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result > 32) {
        return {};
    }
    return "Windows could not open it (error " + std::to_string(result) + ")";
}

}  // namespace woordreeks
