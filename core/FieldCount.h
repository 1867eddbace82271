// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <map>

namespace woordreeks {

// The number of fields a line of the results table is expected to have, from
// how many lines have each count (linesWithFields) and the count of the
// table's last line: the count most lines have; where other counts have as
// many lines, the last line's if it is one of them (the newest sheets say
// what the table is now), else the smallest. A line with another count is
// one that woordreeks-check and the report point out.
std::int64_t UsualFieldCount(const std::map<std::int64_t, std::int64_t>& linesWithFields,
                             std::int64_t lastLineFields);

}  // namespace woordreeks
