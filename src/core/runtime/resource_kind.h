#pragma once

// The kinds of resource folder a runtime instance hands out, the names they
// carry on disk ("hooks-1a2b3c4d") and what may lie inside each one.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/error/core_error.h"

namespace vem::core::runtime {

class ResourceKind {
 public:
  enum Value : std::uint8_t {
    Hooks,  // status hooks: "hooks.sock"
    Mcp,    // editor MCP server: "mcp.sock" and "session-*.json"
    Env,    // environment apply scripts: "NAME.sh"
    Orch,   // orchestration endpoint: "endpoint.json"
  };

  constexpr ResourceKind(Value value) : value_(value) {}  // NOLINT: a kind is its value
  constexpr operator Value() const { return value_; }

  // The folder word: "hooks", "mcp", "env" or "orch".
  std::string_view prefix() const;

  // The kind of a folder named "{prefix}-" plus exactly 8 characters of 0-9
  // and a-f, split at the last "-"; nothing for any other name.
  static std::optional<ResourceKind> of_dir_name(std::string_view name);

  // Whether an entry of this name and type (not following links) belongs in a
  // folder of this kind.
  bool allows(std::string_view name, std::filesystem::file_type type) const;

 private:
  Value value_;
};

// Removes a resource folder: the files in it (at most 4096) and then the
// folder, never descending and never following a link. A folder that is
// already gone is success. Otherwise CoreError::Other with the reason: "not a
// directory (or a symbolic link)", "too many entries", "unexpected directory
// {}", or the system's text.
Status remove_resource_dir(const std::filesystem::path& path);

}  // namespace vem::core::runtime
