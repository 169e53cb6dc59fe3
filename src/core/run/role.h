#pragma once

// Why an execution exists: a run the user asked for, a before-launch step of
// another execution, or a member of a compound execution.

#include <cstdint>
#include <optional>
#include <string>

namespace vem::core::run {

using ExecutionId = std::uint64_t;

struct Role {
  enum class Kind : std::uint8_t { Main, BeforeLaunch, Member };
  Kind kind = Kind::Main;
  ExecutionId of = 0;  // the parent; BeforeLaunch and Member only

  static Role main() { return {}; }
  static Role before_launch(ExecutionId parent) { return {Kind::BeforeLaunch, parent}; }
  static Role member(ExecutionId group) { return {Kind::Member, group}; }

  std::optional<ExecutionId> parent() const {
    if (kind == Kind::Main) return std::nullopt;
    return of;
  }
  // "Main", "BeforeLaunch { of: N }", "Member { of: N }".
  std::string debug_text() const;

  friend bool operator==(const Role& a, const Role& b) {
    return a.kind == b.kind && (a.kind == Kind::Main || a.of == b.of);
  }
};

}  // namespace vem::core::run
