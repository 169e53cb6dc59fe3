#pragma once

// Naming a process so that a later process, perhaps after a reboot or on
// another machine sharing the home folder, can tell whether it still runs: its
// id, its start time and the kernel's boot id, judged together with the machine
// id a record keeps beside them. Everything is read from /proc and the two
// identity files on each call; nothing is cached.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/error/core_error.h"

namespace vem::core::json {
class Node;
class Value;
}  // namespace vem::core::json

namespace vem::core::runtime {

// Whether a recorded process runs here now, always with the reason.
struct Liveness {
  enum class State : std::uint8_t { Running, Gone, CannotTell };
  State state = State::CannotTell;
  std::string reason;  // empty for Running

  friend bool operator==(const Liveness&, const Liveness&) = default;
};

// The identity files of the machine a judgement is made on.
struct HostIds {
  std::optional<std::string> machine;
  std::optional<std::string> boot;

  // machine_id() and boot_id() of this machine, read now.
  static HostIds current();
};

struct ProcessIdentity {
  std::uint32_t pid = 0;
  std::optional<std::uint64_t> start;  // clock ticks since boot
  std::optional<std::string> boot;

  // This process: its id, its start time and the boot id.
  static ProcessIdentity self();

  // Judges the identity against this machine; `machine` is the machine id
  // recorded with it.
  Liveness liveness_on(const std::optional<std::string>& machine) const;
  // The same against the given identity files.
  Liveness liveness_on(const std::optional<std::string>& machine, const HostIds& here) const;

  friend bool operator==(const ProcessIdentity&, const ProcessIdentity&) = default;
};

// The JSON object {"pid", "start", "boot"}, absent values left out; on reading
// null counts as absent and a repeated key or a wrong type fails.
json::Value to_json(const ProcessIdentity& identity);
Status read_json(const json::Node& node, ProcessIdentity& out);

// Field 22 of /proc/PID/stat, or nothing when unreadable or malformed.
std::optional<std::uint64_t> start_time(std::uint32_t pid);
// The start time in the text of a stat file, counted after the last ")".
std::optional<std::uint64_t> start_time_in_stat(std::string_view stat);

// The kernel's boot id (1 to 64 bytes once trimmed), or nothing.
std::optional<std::string> boot_id();
std::optional<std::string> boot_id_in(std::string_view text);

// /etc/machine-id (1 to 64 hexadecimal digits once trimmed), or nothing.
std::optional<std::string> machine_id();
std::optional<std::string> machine_id_in(std::string_view text);

// The command name of a process (at most 32 characters), or nothing when it
// cannot be read or is not UTF-8.
std::optional<std::string> process_name(std::uint32_t pid);

// True for the program's executable names "vemi", "vem-ide" and "vem-native".
bool is_vemi_program(std::string_view name);

enum class Answer : std::uint8_t { Yes, No, CannotTell };

// Whether a process of this program and this user runs in a PID namespace
// other than this one, where its process ids cannot be tested from here.
// Only a process in the initial namespace can see the others, so anywhere
// else the answer is CannotTell.
Answer vemi_in_other_pid_namespace();

}  // namespace vem::core::runtime
