// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/SysFault.h"

#include <optional>
#include <string>

// A press of the save in a process of its own that dies, as in a crash or a
// power cut, at a chosen call of the file layer: the files then hold what
// the kill left, and nothing of the process is left to roll anything back.
namespace woordreeks::testing {

// Runs a press of the perfect sheet on the lab folder dir in a child process
// that dies at the call numbered call from 0 (as FileCallLog::EveryCall
// numbers them): before it is made (When::Instead) or once it has been
// (When::After). Returns whether the child died there; false when it ended
// any other way.
bool PressKilledAt(const std::string& dir, int call, SysFault::When when);

// The start of a test program that may be such a child: where the system
// starts the child as a program of its own (Windows) and argv asks for the
// press, runs it and gives the exit status; nullopt for a test run.
std::optional<int> RunAsKilledPress(int argc, char** argv);

// The child's press, shared by both systems: dies through die at the call.
// Returns only when it did not die there.
void PressAndDie(const std::string& dir, int call, SysFault::When when, void (*die)());

// What a child that died where it was told exits with.
inline constexpr int KilledStatus = 9;

}  // namespace woordreeks::testing
