// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace woordreeks::testing {

// A fresh directory under the system's temporary folder, removed with all it
// holds when the object goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string File(std::string_view name) const { return path_ + "/" + std::string(name); }

    // Writes bytes to name, replacing what was there.
    void Write(std::string_view name, std::string_view bytes) const;
    // The whole content of name.
    std::string Read(std::string_view name) const;

  private:
    std::string path_;
};

}  // namespace woordreeks::testing
