// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/Notice.h"

#include <span>
#include <string>

// What each operating system's backend of the notices provides.
namespace woordreeks::notice {

struct NoticeText {
    Notice notice;
    bool failure;  // a failure goes to standard error, or shows with the stop icon
    // %0 stands for the title, %1 and on for the details; null for a notice
    // that the toolkit has shown by itself already.
    const char* text;
};

// The wording of every notice on this system.
std::span<const NoticeText> Texts();

// Shows a filled-in text.
void Show(const std::string& title, const std::string& text, bool failure);

}  // namespace woordreeks::notice
