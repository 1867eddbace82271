// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FileCallLog.h"

#include "support/SysFaultSeam.h"

#include <stdexcept>
#include <string>

namespace woordreeks::testing {
namespace {

using Call = SysFault::Call;

bool logging = false;
std::vector<std::string> entries;
std::vector<std::string> everyCall;

const char* JobOf(Call call) {
    switch (call) {
        case Call::Open:
            return "open";
        case Call::Read:
            return "read";
        case Call::Pread:
            return "pread";
        case Call::Write:
            return "write";
        case Call::Close:
            return "close";
        case Call::Lseek:
            return "lseek";
        case Call::Fsync:
            return "flush";
        case Call::Fstat:
            return "fstat";
        case Call::Ftruncate:
            return "truncate";
        case Call::Lock:
            return "lock";
        case Call::Stat:
            return "stat";
        case Call::List:
            return "list";
        case Call::Any:
            break;
    }
    return "any";
}

}  // namespace

namespace sys_fault {

void LogCall(SysFault::Call call, std::string_view fileName) {
    if (!logging) {
        return;
    }
    everyCall.push_back(JobOf(call) + (" " + std::string(fileName)));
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
    everyCall.clear();
    sys_fault::Join();
}

FileCallLog::~FileCallLog() {
    logging = false;
    sys_fault::Leave();
}

const std::vector<std::string>& FileCallLog::Entries() const {
    return entries;
}

const std::vector<std::string>& FileCallLog::EveryCall() const {
    return everyCall;
}

}  // namespace woordreeks::testing
