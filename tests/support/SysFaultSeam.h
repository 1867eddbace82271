// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/SysFault.h"

#include <functional>
#include <optional>
#include <string>

// Between the portable half of SysFault (its rules) and the half of each
// system (the table of calls it swaps); nothing else includes this.
namespace woordreeks::testing::sys_fault {

// Puts the failing calls in force, with no file known yet; and the real ones
// back.
void InstallSeam();
void RemoveSeam();

// How a call is to fail: with the system's error number error, after
// meanwhile has run.
struct Failure {
    int error;
    std::function<void()> meanwhile;
};

// How this call on the file at path is to fail, when a rule says so; the
// failure is then counted.
std::optional<Failure> FailureFor(SysFault::Call call, const std::string& path);

}  // namespace woordreeks::testing::sys_fault
