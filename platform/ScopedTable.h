// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace woordreeks {

// Puts a replacement for a backend's table of system calls in force while it
// lives, and the real calls back when it goes, however the scope is left.
// For tests; one at a time. Each backend names its own: ScopedCalls.
template <typename Table, Table& inForce, const Table& (*real)()>
class ScopedTable {
  public:
    explicit ScopedTable(const Table& replacement) { inForce = replacement; }
    ~ScopedTable() { inForce = real(); }
    ScopedTable(const ScopedTable&) = delete;
    ScopedTable& operator=(const ScopedTable&) = delete;
};

}  // namespace woordreeks
