#pragma once

// The language-server records that settings.json carries: a server added or
// overridden by the user, and the per-language values of the four features that
// can be switched per language. Every key may be missing; the writer leaves out
// what is not set.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/error/core_error.h"
#include "core/json/value.h"

namespace vem::core::json {
class Node;
}

namespace vem::core::lsp {

// One value of the "languageServers" map, by server name.
struct ServerConfig {
  std::optional<bool> enabled;
  std::optional<std::string> command;
  std::optional<std::vector<std::string>> args;
  std::optional<std::vector<std::string>> languages;
  std::map<std::string, std::string> env;
  std::optional<json::Value> initialization_options;
  std::optional<json::Value> settings;

  friend bool operator==(const ServerConfig&, const ServerConfig&) = default;
};

// One value of the "languageFeatureOverrides" map, by language id.
struct FeatureOverride {
  std::optional<bool> semantic_highlighting;
  std::optional<bool> inlay_hints;
  std::optional<bool> code_lens;
  std::optional<bool> on_type_formatting;

  friend bool operator==(const FeatureOverride&, const FeatureOverride&) = default;
};

Status read_json(const json::Node& node, ServerConfig& out);
json::Value to_json(const ServerConfig& config);
Status read_json(const json::Node& node, FeatureOverride& out);
json::Value to_json(const FeatureOverride& features);

}  // namespace vem::core::lsp
