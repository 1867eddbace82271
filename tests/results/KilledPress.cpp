// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/KilledPress.h"

#include "platform/IoError.h"
#include "results/SaveSheet.h"
#include "results/SaveSheetFixture.h"

namespace woordreeks::testing {

void PressAndDie(const std::string& dir, int call, SysFault::When when, void (*die)()) {
    SysFault kill({SysFault::Call::Any, 0, "", call, false, die, when});
    SaveRun run;
    try {
        SaveSheet(TypedPerfectSheet(), run, SheetFiles::In(dir));
    } catch (const IoError&) {
    }
}

}  // namespace woordreeks::testing
