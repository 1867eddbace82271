// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cerrno>

namespace woordreeks::posix {

// Repeats a call that a signal interrupted; every other result goes back.
// Never for close, which Linux has done even when it reports EINTR.
template <typename Call>
auto Retrying(Call call) {
    for (;;) {
        auto result = call();
        if (result != -1 || errno != EINTR) {
            return result;
        }
    }
}

}  // namespace woordreeks::posix
