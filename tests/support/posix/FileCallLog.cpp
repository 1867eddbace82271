// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FileCallLog.h"

#include "platform/posix/Sys.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace woordreeks::testing {
namespace {

std::vector<std::string> entries;
std::map<int, std::string> nameOf;

int LoggedOpen(const char* path, int flags) {
    int fd = sys::RealCalls().open(path, flags);
    const std::string name = std::filesystem::path(path).filename().string();
    if (fd >= 0) {
        nameOf[fd] = name;
    }
    entries.push_back("open " + name);
    return fd;
}
int LoggedFsync(int fd) {
    entries.push_back("flush " + nameOf[fd]);
    return sys::RealCalls().fsync(fd);
}
int LoggedClose(int fd) {
    entries.push_back("close " + nameOf[fd]);
    nameOf.erase(fd);
    return sys::RealCalls().close(fd);
}

}  // namespace

FileCallLog::FileCallLog() {
    entries.clear();
    nameOf.clear();
    sys::Calls logging = sys::RealCalls();
    logging.open = &LoggedOpen;
    logging.fsync = &LoggedFsync;
    logging.close = &LoggedClose;
    sys::calls = logging;
}

FileCallLog::~FileCallLog() {
    sys::calls = sys::RealCalls();
}

const std::vector<std::string>& FileCallLog::Entries() const {
    return entries;
}

}  // namespace woordreeks::testing
