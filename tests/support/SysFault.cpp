// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SysFault.h"

#include "support/SysFaultSeam.h"

#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace woordreeks::testing {
namespace {

using Call = SysFault::Call;

struct ActiveRule {
    SysFault::Rule rule;
    int seen = 0;
    bool fired = false;
};

std::vector<ActiveRule> rules;
int failures = 0;
bool faultActive = false;
int users = 0;

void InstallRules(std::vector<ActiveRule> chosen) {
    if (faultActive) {
        throw std::logic_error("one SysFault at a time");
    }
    faultActive = true;
    sys_fault::Join();
    failures = 0;
    rules = std::move(chosen);
}

}  // namespace

namespace sys_fault {

void Join() {
    if (users++ == 0) {
        InstallSeam();
    }
}

void Leave() {
    if (--users == 0) {
        RemoveSeam();
    }
}

std::string_view FileNameOf(std::string_view path) {
#ifdef _WIN32
    const std::size_t slash = path.find_last_of("/\\");
#else
    const std::size_t slash = path.rfind('/');
#endif
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::optional<Failure> FailureFor(SysFault::Call call, const std::string& path) {
    const std::string_view name = FileNameOf(path);
    LogCall(call, name);
    for (ActiveRule& r : rules) {
        if (r.rule.call != call && r.rule.call != Call::Any) {
            continue;
        }
        if (!r.rule.file.empty() && name != r.rule.file) {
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
        return Failure{r.rule.error, r.rule.meanwhile, r.rule.when};
    }
    return std::nullopt;
}

}  // namespace sys_fault

SysFault::SysFault(Rule rule) {
    InstallRules({ActiveRule{std::move(rule)}});
}

SysFault::SysFault(Rule first, Rule second) {
    InstallRules({ActiveRule{std::move(first)}, ActiveRule{std::move(second)}});
}

SysFault::~SysFault() {
    rules.clear();
    faultActive = false;
    sys_fault::Leave();
}

int SysFault::Failures() const {
    return failures;
}

}  // namespace woordreeks::testing
