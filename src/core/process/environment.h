#pragma once

// A child's environment as an ordered list of variables, built from the
// IDE's own environment and changed step by step.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vem::core::process {

class ChildEnvironment {
 public:
  ChildEnvironment() = default;
  // A copy of the IDE's own environment, in its order.
  static ChildEnvironment inherited();

  // Replaces the value in place when the name is present, else appends.
  void set(std::string_view name, std::string_view value);
  void unset(std::string_view name);
  std::optional<std::string_view> get(std::string_view name) const;

  // The "NAME=VALUE" entries handed to the system.
  std::vector<std::string> entries() const;
  const std::vector<std::pair<std::string, std::string>>& variables() const { return vars_; }

 private:
  std::vector<std::pair<std::string, std::string>> vars_;
};

// True for a name that can be put into an environment: not empty, without
// "=" and without a NUL byte.
bool valid_env_name(std::string_view name);

}  // namespace vem::core::process
