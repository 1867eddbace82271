// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/FolderFixture.h"

#include "platform/windows/Win32.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace woordreeks::testing {
namespace {

std::wstring Wide(const std::string& text) {
    std::wstring wide(text.size(), L'\0');
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           wide.data(), static_cast<int>(wide.size()));
    wide.resize(static_cast<std::size_t>(size));
    return wide;
}

// The tool and the example files are copied beside the test program at the
// build, so that the test finds them the same way on Windows and under Wine,
// wherever the program folder was copied to.
std::wstring ProgramFolder() {
    std::wstring path(MAX_PATH, L'\0');
    const DWORD size = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(size);
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

std::wstring CheckBinary() {
    return ProgramFolder() + L"woordreeks-check.exe";
}

// The test's paths hold no quote and end in no backslash, so quoting each
// argument whole is how the tool's command line splits them again.
std::wstring CommandLine(const std::wstring& binary, const std::vector<std::string>& args) {
    std::wstring line = L"\"" + binary + L"\"";
    for (const std::string& arg : args) {
        line += L" \"" + Wide(arg) + L"\"";
    }
    return line;
}

}  // namespace

CheckRun RunCheck(const std::vector<std::string>& args, const std::string& workingFolder) {
    CheckRun run;
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!::CreatePipe(&readEnd, &writeEnd, &inherited, 0)) {
        ADD_FAILURE() << "CreatePipe failed: " << ::GetLastError();
        return run;
    }
    // Only the writing end goes to the tool; the pipe then ends when it exits.
    ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    const std::wstring binary = CheckBinary();
    std::wstring line = CommandLine(binary, args);
    const std::wstring folder = Wide(workingFolder);
    PROCESS_INFORMATION process{};
    const BOOL started =
        ::CreateProcessW(binary.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                         folder.empty() ? nullptr : folder.c_str(), &startup, &process);
    ::CloseHandle(writeEnd);
    if (!started) {
        ADD_FAILURE() << "could not start woordreeks-check.exe: error " << ::GetLastError();
        ::CloseHandle(readEnd);
        return run;
    }
    char buf[4096];
    DWORD got = 0;
    while (::ReadFile(readEnd, buf, sizeof buf, &got, nullptr) && got > 0) {
        run.output.append(buf, got);
    }
    ::CloseHandle(readEnd);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    if (::GetExitCodeProcess(process.hProcess, &status)) {
        run.status = static_cast<int>(status);
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return run;
}

std::filesystem::path ExamplesFolder() {
    return std::filesystem::path(ProgramFolder()) / L"examples";
}

}  // namespace woordreeks::testing
