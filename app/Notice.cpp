// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Notice.h"

#include "app/NoticeText.h"

namespace woordreeks {
namespace {

std::string Filled(const char* text, const std::string& title,
                   const std::vector<std::string>& details) {
    std::string filled;
    for (const char* p = text; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] >= '0' && p[1] <= '9') {
            const auto index = static_cast<std::size_t>(p[1] - '0');
            if (index == 0) {
                filled += title;
            } else if (index <= details.size()) {
                filled += details[index - 1];
            }
            ++p;
        } else {
            filled += *p;
        }
    }
    return filled;
}

}  // namespace

void ShowNotice(Notice notice, const std::string& title, const std::vector<std::string>& details) {
    for (const notice::NoticeText& row : notice::Texts()) {
        if (row.notice == notice) {
            if (row.text == nullptr) {
                return;
            }
            notice::Show(title, Filled(row.text, title, details), row.failure);
            return;
        }
    }
}

}  // namespace woordreeks
