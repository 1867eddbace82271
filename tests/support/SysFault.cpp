// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SysFault.h"

#include "support/SysFaultSeam.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace woordreeks::testing {
namespace {

struct ActiveRule {
    SysFault::Rule rule;
    int seen = 0;
    bool fired = false;
};

std::vector<ActiveRule> rules;
int failures = 0;
bool active = false;

bool EndsWith(const std::string& path, const std::string& suffix) {
    return path.size() >= suffix.size() &&
           path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void Install(std::vector<ActiveRule> chosen) {
    if (active) {
        throw std::logic_error("one SysFault at a time");
    }
    active = true;
    failures = 0;
    rules = std::move(chosen);
    sys_fault::InstallSeam();
}

}  // namespace

namespace sys_fault {

std::optional<Failure> FailureFor(SysFault::Call call, const std::string& path) {
    for (ActiveRule& r : rules) {
        if (r.rule.call != call) {
            continue;
        }
        if (!r.rule.pathSuffix.empty() && !EndsWith(path, r.rule.pathSuffix)) {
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
        return Failure{r.rule.error, r.rule.meanwhile};
    }
    return std::nullopt;
}

}  // namespace sys_fault

SysFault::SysFault(Rule rule) {
    Install({ActiveRule{std::move(rule)}});
}

SysFault::SysFault(Rule first, Rule second) {
    Install({ActiveRule{std::move(first)}, ActiveRule{std::move(second)}});
}

SysFault::~SysFault() {
    sys_fault::RemoveSeam();
    rules.clear();
    active = false;
}

int SysFault::Failures() const {
    return failures;
}

}  // namespace woordreeks::testing
