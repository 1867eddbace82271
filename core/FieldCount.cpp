// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FieldCount.h"

namespace woordreeks {

std::int64_t UsualFieldCount(const std::map<std::int64_t, std::int64_t>& linesWithFields,
                             std::int64_t lastLineFields) {
    std::int64_t usual = lastLineFields;
    const auto last = linesWithFields.find(lastLineFields);
    std::int64_t most = last == linesWithFields.end() ? 0 : last->second;
    for (const auto& [fields, lines] : linesWithFields) {
        if (lines > most) {
            usual = fields;
            most = lines;
        }
    }
    return usual;
}

}  // namespace woordreeks
