// SPDX-License-Identifier: GPL-3.0-or-later
// The child is the test program itself, started again with the press's
// arguments, which ends itself with TerminateProcess: no destructor, no
// roll-back, only what the system has of the files.
#include "results/KilledPress.h"

#include "platform/windows/Win32.h"

#include <shellapi.h>

#include <string>
#include <vector>

namespace woordreeks::testing {
namespace {

constexpr wchar_t Ask[] = L"--press-killed-at";

std::wstring OwnProgram() {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD size =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (size < path.size()) {
            return std::wstring(path.data(), size);
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace

bool PressKilledAt(const std::string& dir, int call, SysFault::When when) {
    std::wstring command = L"\"" + OwnProgram() + L"\" " + Ask + L" " + std::to_wstring(call) +
                           (when == SysFault::When::After ? L" after" : L" before") + L" \"" +
                           win32::Wide(dir) + L"\"";
    STARTUPINFOW start{};
    start.cb = sizeof(start);
    PROCESS_INFORMATION child{};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &start, &child)) {
        return false;
    }
    ::CloseHandle(child.hThread);
    DWORD status = 0;
    const bool ended = ::WaitForSingleObject(child.hProcess, INFINITE) == WAIT_OBJECT_0 &&
                       ::GetExitCodeProcess(child.hProcess, &status);
    ::CloseHandle(child.hProcess);
    return ended && status == KilledStatus;
}

// The folder comes from the wide command line: argv holds it in the ANSI
// code page, which need not hold every name.
std::optional<int> RunAsKilledPress(int, char**) {
    int count = 0;
    LPWSTR* args = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (args == nullptr) {
        return std::nullopt;
    }
    std::optional<int> status;
    if (count == 5 && std::wstring(args[1]) == Ask) {
        const int call = std::stoi(args[2]);
        const auto when =
            std::wstring(args[3]) == L"after" ? SysFault::When::After : SysFault::When::Instead;
        PressAndDie(win32::Utf8(args[4]), call, when,
                    [] { ::TerminateProcess(::GetCurrentProcess(), KilledStatus); });
        status = 0;
    }
    ::LocalFree(args);
    return status;
}

}  // namespace woordreeks::testing
