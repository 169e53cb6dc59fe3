#pragma once

// The outside facts that locating per-user folders reads: environment
// variables and the user database. Tests pass their own instead of changing
// the process's environment.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vem::core::config {

struct Environment {
  // One environment variable; nullopt when it is not set.
  std::function<std::optional<std::string>(std::string_view name)> variable;
  // The home folder the user database records for the real user, if any.
  std::function<std::optional<std::string>()> account_home;

  // The process's own environment and the system's user database.
  static Environment of_process();
};

// The user's home folder: HOME when it is set to an absolute path. A HOME that
// is set but empty or relative names no usable folder, and nothing is guessed
// in its place. Only when HOME is not set at all does the user database
// answer, again only with an absolute path.
std::optional<std::filesystem::path> home_folder(const Environment& env);

}  // namespace vem::core::config
