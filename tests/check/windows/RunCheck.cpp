// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/windows/RunCheck.h"

#include "platform/windows/Win32.h"
#include "support/ToolRun.h"
#include "support/windows/ToolStarts.h"

#include <objbase.h>
#include <shobjidl.h>

#include <string>
#include <vector>

namespace woordreeks::testing {

using win32::Wide;

CheckRun RunCheckFromShortcut(const std::string& shortcut, const std::string& workingFolder) {
    const ToolRun run = RunToolFromShortcut(CheckProgram(), shortcut, {workingFolder, true});
    return {run.status, run.out};
}

int RunCheckOnThisConsole(const std::vector<std::string>& args) {
    return RunToolOnThisConsole(CheckProgram(), args);
}

bool MakeCheckShortcut(const std::string& shortcut, const std::string& workingFolder) {
    const HRESULT init = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    bool saved = false;
    IShellLinkW* link = nullptr;
    if (SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IShellLinkW, reinterpret_cast<void**>(&link)))) {
        link->SetPath(Wide(CheckProgram()).c_str());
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

}  // namespace woordreeks::testing
