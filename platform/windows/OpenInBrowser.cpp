// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/OpenInBrowser.h"

#include "platform/windows/Win32.h"
// After windows.h, whose types it needs.
#include <shellapi.h>

#include <string>

namespace woordreeks {

std::string OpenInBrowser(const std::string& path) {
    // Values above 32 mean success; the handle is a number here, no pointer.
    const auto result = reinterpret_cast<INT_PTR>(::ShellExecuteW(
        nullptr, L"open", win32::Wide(path).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result > 32) {
        return {};
    }
    return "Windows could not open it (error " + std::to_string(result) + ")";
}

}  // namespace woordreeks
