// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FileCallLog.h"

#include "support/SysFaultSeam.h"

#include <stdexcept>

namespace woordreeks::testing {
namespace {

using Call = SysFault::Call;

bool logging = false;
std::vector<std::string> entries;

}  // namespace

namespace sys_fault {

void LogCall(SysFault::Call call, std::string_view fileName) {
    if (!logging) {
        return;
    }
    const char* job = call == Call::Open    ? "open "
                      : call == Call::Fsync ? "flush "
                      : call == Call::Close ? "close "
                                            : nullptr;
    if (job != nullptr) {
        entries.push_back(job + std::string(fileName));
    }
}

}  // namespace sys_fault

FileCallLog::FileCallLog() {
    if (logging) {
        throw std::logic_error("one FileCallLog at a time");
    }
    logging = true;
    entries.clear();
    sys_fault::Join();
}

FileCallLog::~FileCallLog() {
    logging = false;
    sys_fault::Leave();
}

const std::vector<std::string>& FileCallLog::Entries() const {
    return entries;
}

}  // namespace woordreeks::testing
