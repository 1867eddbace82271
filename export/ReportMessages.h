// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/StudyData.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

// The report's texts about the data's health, one row per kind, so that
// their wording lives in one place.
namespace woordreeks {

struct HealthText {
    HealthKind kind;
    const char* id;       // the list's id in the page
    const char* title;    // the list's caption
    const char* finding;  // one item's finding, with {name} for its values
    const char* todo;     // what to do about it
};

const HealthText& TextOf(HealthKind kind);

using MessageArgs = std::initializer_list<std::pair<std::string_view, std::string>>;

// pattern (a finding or a todo of the table) with each {name} replaced by
// its value.
std::string FillText(std::string_view pattern, MessageArgs args);

}  // namespace woordreeks
