// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FileCallLog.h"

#include "platform/windows/Calls.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace woordreeks::testing {
namespace {

std::vector<std::string> entries;
std::map<HANDLE, std::string> nameOf;

HANDLE WINAPI LoggedCreateFile(LPCWSTR path, DWORD access, DWORD share,
                               LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags,
                               HANDLE templateFile) {
    HANDLE handle = win32::RealCalls().createFile(path, access, share, security, disposition, flags,
                                                  templateFile);
    const DWORD error = ::GetLastError();
    // The names the tests use are plain ASCII.
    const std::string name = std::filesystem::path(path).filename().string();
    if (handle != INVALID_HANDLE_VALUE) {
        nameOf[handle] = name;
    }
    entries.push_back("open " + name);
    ::SetLastError(error);
    return handle;
}
BOOL WINAPI LoggedFlushFileBuffers(HANDLE file) {
    entries.push_back("flush " + nameOf[file]);
    return win32::RealCalls().flushFileBuffers(file);
}
BOOL WINAPI LoggedCloseHandle(HANDLE file) {
    entries.push_back("close " + nameOf[file]);
    nameOf.erase(file);
    return win32::RealCalls().closeHandle(file);
}

}  // namespace

FileCallLog::FileCallLog() {
    entries.clear();
    nameOf.clear();
    win32::Calls logging = win32::RealCalls();
    logging.createFile = &LoggedCreateFile;
    logging.flushFileBuffers = &LoggedFlushFileBuffers;
    logging.closeHandle = &LoggedCloseHandle;
    win32::calls = logging;
}

FileCallLog::~FileCallLog() {
    win32::calls = win32::RealCalls();
}

const std::vector<std::string>& FileCallLog::Entries() const {
    return entries;
}

}  // namespace woordreeks::testing
