// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/SheetFiles.h"

#include <functional>
#include <memory>

namespace woordreeks {
class Program;
}

namespace woordreeks::testing {

// Runs the whole program: makes program afresh, saving into files, takes
// action once its event loop runs, and returns when the loop ends. False when the program did not
// end by itself: a watchdog ends the loop after a long while, so that a
// program that never ends fails its test instead of hanging it.
bool RunProgramWith(std::unique_ptr<Program>& program, const SheetFiles& files,
                    const std::function<void()>& action);

}  // namespace woordreeks::testing
