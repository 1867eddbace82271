// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/IoError.h"

#include <gtest/gtest.h>

#include <string>

namespace woordreeks::testing {

// Runs action and checks that it throws the IoError with code and its message.
template <typename Action>
::testing::AssertionResult ThrowsIoError(Action&& action, int code) {
    try {
        action();
    } catch (const IoError& error) {
        if (error.Code() != code || error.what() != IoError::MessageFor(code)) {
            return ::testing::AssertionFailure()
                   << "IoError " << error.Code() << " \"" << error.what() << "\", expected " << code
                   << " \"" << IoError::MessageFor(code) << "\"";
        }
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no IoError, expected " << code;
}

}  // namespace woordreeks::testing
