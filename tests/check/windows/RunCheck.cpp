// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/windows/RunCheck.h"

#include "platform/windows/Win32.h"

#include <objbase.h>
#include <shobjidl.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace woordreeks::testing {
namespace {

using win32::Wide;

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

// Waits for the tool and takes its exit status; closes its handles.
int Finish(PROCESS_INFORMATION& process) {
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    const bool got = ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return got ? static_cast<int>(status) : -1;
}

// Runs the tool with its output and error into one pipe, read to its end.
CheckRun RunPiped(const std::vector<std::string>& args, const std::string& workingFolder,
                  const std::wstring& shortcut) {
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
    std::wstring title = shortcut;
    if (!shortcut.empty()) {
        startup.dwFlags |= STARTF_TITLEISLINKNAME;
        startup.lpTitle = title.data();
    }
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
    run.status = Finish(process);
    return run;
}

}  // namespace

CheckRun RunCheck(const std::vector<std::string>& args, const std::string& workingFolder) {
    return RunPiped(args, workingFolder, {});
}

CheckRun RunCheckFromShortcut(const std::string& shortcut, const std::string& workingFolder) {
    return RunPiped({}, workingFolder, Wide(shortcut));
}

int RunCheckOnThisConsole(const std::vector<std::string>& args) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    const std::wstring binary = CheckBinary();
    std::wstring line = CommandLine(binary, args);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(binary.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process)) {
        ADD_FAILURE() << "could not start woordreeks-check.exe: error " << ::GetLastError();
        return -1;
    }
    return Finish(process);
}

bool MakeCheckShortcut(const std::string& shortcut, const std::string& workingFolder) {
    const HRESULT init = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    bool saved = false;
    IShellLinkW* link = nullptr;
    if (SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IShellLinkW, reinterpret_cast<void**>(&link)))) {
        link->SetPath(CheckBinary().c_str());
        link->SetWorkingDirectory(Wide(workingFolder).c_str());
        IPersistFile* file = nullptr;
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            saved = SUCCEEDED(file->Save(Wide(shortcut).c_str(), TRUE));
            file->Release();
        }
        link->Release();
    }
    if (SUCCEEDED(init)) {
        ::CoUninitialize();
    }
    return saved;
}

std::filesystem::path ExamplesFolder() {
    return std::filesystem::path(ProgramFolder()) / L"examples";
}

}  // namespace woordreeks::testing
