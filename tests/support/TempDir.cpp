// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TempDir.h"

#include "support/FileBytes.h"

#include <filesystem>
#include <random>
#include <stdexcept>

namespace woordreeks::testing {

TempDir::TempDir() {
    // A random name, taken only if no one has it yet: create_directory says
    // whether it made the folder.
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto candidate = std::filesystem::temp_directory_path() /
                               ("woordreeks-" + std::to_string(random() % 1000000000));
        if (std::filesystem::create_directory(candidate)) {
            // Forward slashes on every system, so that File() joins alike.
            path_ = candidate.generic_string();
            return;
        }
    }
    throw std::runtime_error("no fresh temporary folder");
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TempDir::Write(std::string_view name, std::string_view bytes) const {
    WriteFileBytes(File(name), bytes);
}

std::string TempDir::Read(std::string_view name) const {
    return ReadFileBytes(File(name));
}

}  // namespace woordreeks::testing
