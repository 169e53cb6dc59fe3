#pragma once

// What a captured run starts and how it ends.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vem::core::run::exec {

// A change of the run's environment, applied after the base rules.
struct EnvChange {
  struct Set {
    std::string name;
    std::string value;
  };
  struct Unset {
    std::string name;
  };
  std::variant<Set, Unset> change;

  static EnvChange set(std::string name, std::string value) {
    return {Set{std::move(name), std::move(value)}};
  }
  static EnvChange unset(std::string name) { return {Unset{std::move(name)}}; }
  const std::string& name() const {
    return std::visit([](const auto& c) -> const std::string& { return c.name; }, change);
  }
};

struct ProcessSpec {
  // As the user or the plan gave it: a bare name, a relative or an absolute path.
  std::string program;
  std::vector<std::string> args;
  // Must be an existing folder.
  std::filesystem::path cwd;
  std::vector<EnvChange> env;
  // The IDE's own executable: the program then runs under the run guard.
  std::optional<std::filesystem::path> guard;
};

enum class Stream : std::uint8_t { Stdout = 0, Stderr = 1 };

// The signal asked for; it always goes to the whole process group of a run.
enum class SignalKind : std::uint8_t { Interrupt = 0, Terminate = 1, Kill = 2 };

int signal_number(SignalKind kind);

struct ExitInfo {
  std::optional<std::int32_t> code;    // a normal end: the exit status
  std::optional<std::int32_t> signal;  // an end by a signal: its number
  bool stopped = false;                // a signal was requested while the run was alive
  bool killed = false;                 // the group was sent SIGKILL

  friend bool operator==(const ExitInfo&, const ExitInfo&) = default;
};

}  // namespace vem::core::run::exec
