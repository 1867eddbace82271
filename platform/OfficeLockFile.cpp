// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/OfficeLockFile.h"

#include "platform/FileBackend.h"
#include "platform/Inspection.h"

#include <utility>

namespace woordreeks {
namespace {

// The first program's lock file beside path for which stands(lockFile) says
// yes.
template <typename Stands>
std::optional<OfficeLock> FirstLockFile(const std::string& path, Stands&& stands) {
    for (const OfficeProgram program : {OfficeProgram::LibreOffice, OfficeProgram::Excel}) {
        std::string lockFile = OfficeLockFileOf(path, program);
        if (stands(lockFile)) {
            return OfficeLock{program, std::move(lockFile)};
        }
    }
    return std::nullopt;
}

}  // namespace

std::string OfficeLockFileOf(const std::string& path, OfficeProgram program) {
    // Both separators on every system: the program's own names hold neither,
    // and a folder path from Windows may hold either.
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string folder = path.substr(0, nameStart);
    const std::string name = path.substr(nameStart);
    switch (program) {
        case OfficeProgram::LibreOffice:
            break;
        case OfficeProgram::Excel:
            return folder + "~$" + name;
    }
    return folder + ".~lock." + name + "#";
}

std::optional<OfficeLock> FindOfficeLockFile(const std::string& path) {
    return FirstLockFile(path,
                         [](const std::string& lockFile) { return backend::Exists(lockFile); });
}

bool HasOfficeLockFile(const std::string& path) {
    return FindOfficeLockFile(path).has_value();
}

std::optional<OfficeLock> ProbeOfficeLockFile(const std::string& path) {
    return FirstLockFile(path, [](const std::string& lockFile) { return StandsAt(lockFile); });
}

}  // namespace woordreeks
