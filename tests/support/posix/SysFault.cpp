#include "support/posix/SysFault.h"

#include "platform/posix/Sys.h"

#include <cerrno>
#include <map>
#include <stdexcept>
#include <vector>

namespace woordreeks::testing {
namespace {

struct ActiveRule {
    SysFault::Rule rule;
    int seen = 0;
    bool fired = false;
};

std::vector<ActiveRule> rules;
std::map<int, std::string> pathOfFd;
int failures = 0;
bool active = false;

bool ShouldFail(SysFault::Call call, const std::string& path) {
    for (ActiveRule& r : rules) {
        if (r.rule.call != call) {
            continue;
        }
        const std::string& suffix = r.rule.pathSuffix;
        if (!suffix.empty() &&
            (path.size() < suffix.size() ||
             path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0)) {
            continue;
        }
        if (r.fired && !r.rule.always) {
            continue;
        }
        if (r.seen++ < r.rule.skip) {
            continue;
        }
        r.fired = true;
        ++failures;
        errno = r.rule.errnum;
        return true;
    }
    return false;
}

std::string PathOf(int fd) {
    auto it = pathOfFd.find(fd);
    return it == pathOfFd.end() ? std::string() : it->second;
}

// Looked up at each call, never cached at start-up, so the order in which
// static objects come to life cannot matter.
const sys::Calls& Real() {
    return sys::RealCalls();
}

int FaultyOpen(const char* path, int flags) {
    if (ShouldFail(SysFault::Call::Open, path)) {
        return -1;
    }
    int fd = Real().open(path, flags);
    if (fd >= 0) {
        pathOfFd[fd] = path;
    }
    return fd;
}
ssize_t FaultyRead(int fd, void* buf, size_t count) {
    return ShouldFail(SysFault::Call::Read, PathOf(fd)) ? -1 : Real().read(fd, buf, count);
}
ssize_t FaultyPread(int fd, void* buf, size_t count, off_t offset) {
    return ShouldFail(SysFault::Call::Pread, PathOf(fd)) ? -1
                                                         : Real().pread(fd, buf, count, offset);
}
ssize_t FaultyWrite(int fd, const void* buf, size_t count) {
    return ShouldFail(SysFault::Call::Write, PathOf(fd)) ? -1 : Real().write(fd, buf, count);
}
int FaultyClose(int fd) {
    bool fail = ShouldFail(SysFault::Call::Close, PathOf(fd));
    pathOfFd.erase(fd);
    // Linux releases the descriptor even when close reports an error.
    int result = Real().close(fd);
    return fail ? -1 : result;
}
off_t FaultyLseek(int fd, off_t offset, int whence) {
    return ShouldFail(SysFault::Call::Lseek, PathOf(fd)) ? -1 : Real().lseek(fd, offset, whence);
}
int FaultyFsync(int fd) {
    return ShouldFail(SysFault::Call::Fsync, PathOf(fd)) ? -1 : Real().fsync(fd);
}
int FaultyFstat(int fd, struct stat* st) {
    return ShouldFail(SysFault::Call::Fstat, PathOf(fd)) ? -1 : Real().fstat(fd, st);
}
int FaultyFtruncate(int fd, off_t length) {
    return ShouldFail(SysFault::Call::Ftruncate, PathOf(fd)) ? -1 : Real().ftruncate(fd, length);
}
int FaultyLock(int fd, short type) {
    return ShouldFail(SysFault::Call::Lock, PathOf(fd)) ? -1 : Real().lock(fd, type);
}

constexpr sys::Calls Faulty{FaultyOpen,  FaultyRead,  FaultyPread, FaultyWrite,     FaultyClose,
                            FaultyLseek, FaultyFsync, FaultyFstat, FaultyFtruncate, FaultyLock};

// Makes this the one SysFault in force and gives the table that puts it there.
const sys::Calls& Install() {
    if (active) {
        throw std::logic_error("one SysFault at a time");
    }
    active = true;
    failures = 0;
    pathOfFd.clear();
    return Faulty;
}

}  // namespace

SysFault::SysFault(Rule rule) : calls_(Install()) {
    rules = {ActiveRule{std::move(rule)}};
}

SysFault::SysFault(Rule first, Rule second) : calls_(Install()) {
    rules = {ActiveRule{std::move(first)}, ActiveRule{std::move(second)}};
}

SysFault::~SysFault() {
    rules.clear();
    pathOfFd.clear();
    active = false;
}

int SysFault::Failures() const {
    return failures;
}

}  // namespace woordreeks::testing
