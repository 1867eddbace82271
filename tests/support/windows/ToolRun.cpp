// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ToolRun.h"

#include "platform/windows/Win32.h"
#include "support/TempDir.h"
#include "support/windows/ToolStarts.h"

#include <gtest/gtest.h>

namespace woordreeks::testing {
namespace {

using win32::Wide;

// The tests' arguments hold no double quote and end in no backslash, so
// quoting each whole is how the program's command line splits them again.
std::wstring CommandLine(const std::wstring& binary, const std::vector<std::string>& args) {
    std::wstring line = L"\"" + binary + L"\"";
    for (const std::string& arg : args) {
        line += L" \"" + Wide(arg) + L"\"";
    }
    return line;
}

// A file the program inherits as one of its standard streams.
HANDLE InheritedFile(const std::string& path, bool write) {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return ::CreateFileW(Wide(path).c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                         write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Runs program as RunTool says; where shortcut is not empty, its startup
// information names that shortcut as Explorer's does.
ToolRun Run(const std::string& program, const std::vector<std::string>& args,
            const ToolStart& start, const std::string& shortcut) {
    ToolRun run;
    const TempDir streams;
    streams.Write("in", "");
    HANDLE in = InheritedFile(streams.File("in"), false);
    HANDLE out = InheritedFile(streams.File("out"), true);
    // One handle for both, so that they share the file's position.
    HANDLE err = start.errorIntoOutput ? out : InheritedFile(streams.File("err"), true);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    std::wstring title = Wide(shortcut);
    if (!title.empty()) {
        startup.dwFlags |= STARTF_TITLEISLINKNAME;
        startup.lpTitle = title.data();
    }
    const std::wstring binary = Wide(program);
    std::wstring line = CommandLine(binary, args);
    const std::wstring folder = Wide(start.workingFolder);
    PROCESS_INFORMATION process{};
    const BOOL started =
        ::CreateProcessW(binary.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                         folder.empty() ? nullptr : folder.c_str(), &startup, &process);
    ::CloseHandle(in);
    ::CloseHandle(out);
    if (err != out) {
        ::CloseHandle(err);
    }
    if (!started) {
        ADD_FAILURE() << "could not start " << program << ": error " << ::GetLastError();
        return run;
    }
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    if (::GetExitCodeProcess(process.hProcess, &status)) {
        run.status = static_cast<int>(status);
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    run.out = streams.Read("out");
    run.err = start.errorIntoOutput ? std::string() : streams.Read("err");
    return run;
}

}  // namespace

// Windows has no DISPLAY to remove: the environment is passed on as it is.
ToolRun RunTool(const std::string& program, const std::vector<std::string>& args,
                const ToolStart& start) {
    return Run(program, args, start, {});
}

int RunToolOnThisConsole(const std::string& program, const std::vector<std::string>& args) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    const std::wstring binary = Wide(program);
    std::wstring line = CommandLine(binary, args);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(binary.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process)) {
        ADD_FAILURE() << "could not start " << program << ": error " << ::GetLastError();
        return -1;
    }
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    const bool got = ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return got ? static_cast<int>(status) : -1;
}

ToolRun RunToolFromShortcut(const std::string& program, const std::string& shortcut,
                            const ToolStart& start) {
    return Run(program, {}, start, shortcut);
}

std::string BesideTestProgram(const std::string& name) {
    std::wstring path(MAX_PATH, L'\0');
    const DWORD size = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(size);
    return win32::Utf8(path.substr(0, path.find_last_of(L"\\/") + 1).c_str()) + name;
}

}  // namespace woordreeks::testing
