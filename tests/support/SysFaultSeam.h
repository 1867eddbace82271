// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/SysFault.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Between the portable halves of SysFault and FileCallLog (the rules and the
// log) and the half of each system (the table of calls it puts in force);
// nothing else includes this.
namespace woordreeks::testing::sys_fault {

// The seam is in force while at least one SysFault or FileCallLog lives:
// each joins as it comes and leaves as it goes.
void Join();
void Leave();

// Put in force by the first to join, with no file known yet, and the real
// calls back as the last leaves: the system's half.
void InstallSeam();
void RemoveSeam();

// What a rule does to a call: with When::Instead, the call fails with the
// system's error number error after meanwhile has run; with When::After, it
// is made and then meanwhile runs.
struct Failure {
    int error;
    std::function<void()> meanwhile;
    SysFault::When when;
};

// Tells of a call on the file at path ("" for a file not known), just before
// it is made: the log takes it down, and when a rule acts on it, says how;
// the rule's action is then counted.
std::optional<Failure> FailureFor(SysFault::Call call, const std::string& path);

// The last part of a path: the file's name without its folder.
std::string_view FileNameOf(std::string_view path);

// Takes a call down while a FileCallLog lives: FileCallLog's half.
void LogCall(SysFault::Call call, std::string_view fileName);

}  // namespace woordreeks::testing::sys_fault
