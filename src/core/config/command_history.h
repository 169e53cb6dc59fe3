#pragma once

// "command-history.json": the commands recently run from the command palette,
// shared by all projects and windows, each with the time of its last use.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/error/core_error.h"
#include "core/json/value.h"

namespace vem::core::json {
class Node;
}

namespace vem::core::config {

// True for the shape of a command id: 3 to 100 bytes of ASCII letters, digits
// and dots, with at least one dot.
bool command_key_shape(std::string_view text);

struct CommandUse {
  std::string command;
  std::uint64_t at = 0;  // Unix seconds of the last use

  friend bool operator==(const CommandUse&, const CommandUse&) = default;
};

struct CommandHistory {
  static constexpr std::size_t kMostEntries = 50;

  std::uint32_t version = 1;
  std::vector<CommandUse> entries;  // most recent first

  // Puts the command first with the given time (kept as given, even when the
  // clock went back); an id of the wrong shape is ignored.
  void record(std::string_view command, std::uint64_t at);
  // What a loaded history holds: ids of the right shape, each once (the first
  // in file order wins), latest use first (equal times keep their order), at
  // most kMostEntries, version 1.
  void clean();

  friend bool operator==(const CommandHistory&, const CommandHistory&) = default;
};

Status read_json(const json::Node& node, CommandUse& out);
json::Value to_json(const CommandUse& use);
Status read_json(const json::Node& node, CommandHistory& out);
json::Value to_json(const CommandHistory& history);

}  // namespace vem::core::config
