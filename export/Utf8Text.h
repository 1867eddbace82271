// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Utf8FromWindows1252 is core's, beside the Windows-1252 table; this name
// stays only until the last source that includes it names core instead.
#include "core/Windows1252.h"
