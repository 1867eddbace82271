// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace woordreeks {

// Which finding a finding is: one row of check/Findings.def, where each
// kind's severity and wording are.
enum class FindingKind {
#define WOORDREEKS_FINDING(kind, severity, text, fix) kind,
#include "check/Findings.def"
};

}  // namespace woordreeks
