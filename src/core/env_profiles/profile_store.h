#pragma once

// The user's environment profiles (named sets of environment variables that
// terminals, runs and agent tasks can apply) with the per-project default
// choices: the content of "environment-profiles.json". Values kept in the
// credential store never enter the record: a variable that uses one holds only
// the credential's name.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/error/core_error.h"
#include "core/json/value.h"

namespace vem::core::json {
class Node;
}

namespace vem::core::env_profiles {

enum class ProfileColor : std::uint8_t { Gray, Blue, Teal, Green, Yellow, Orange, Red, Purple };

struct GlobalScope {
  friend bool operator==(const GlobalScope&, const GlobalScope&) = default;
};
struct ProjectScope {
  std::string root;  // the project root path
  friend bool operator==(const ProjectScope&, const ProjectScope&) = default;
};
using ProfileScope = std::variant<GlobalScope, ProjectScope>;

struct LiteralValue {
  std::string value;
  friend bool operator==(const LiteralValue&, const LiteralValue&) = default;
};
struct SecretValue {
  std::string credential;  // the name of the credential store's item
  friend bool operator==(const SecretValue&, const SecretValue&) = default;
};
using VarValue = std::variant<LiteralValue, SecretValue>;

struct EnvVar {
  std::string name;
  std::optional<VarValue> value;  // none: the variable is unset

  friend bool operator==(const EnvVar&, const EnvVar&) = default;
};

struct EnvProfile {
  std::string id;
  std::string name;
  std::string description;
  ProfileColor color = ProfileColor::Gray;
  ProfileScope scope;
  bool sensitive = false;
  bool confirm_activation = false;
  bool claude_shortcut = false;
  std::vector<EnvVar> vars;
  std::uint64_t revision = 0;

  friend bool operator==(const EnvProfile&, const EnvProfile&) = default;
};

struct ProfileStore {
  std::uint32_t version = 1;
  std::vector<EnvProfile> profiles;                     // in the user's order
  std::map<std::string, std::string> project_defaults;  // project root to profile id
  std::map<std::string, std::string> claude_defaults;   // project root to text
  json::OtherKeys others;

  friend bool operator==(const ProfileStore&, const ProfileStore&) = default;
};

Status read_json(const json::Node& node, ProfileColor& out);
json::Value to_json(ProfileColor color);
Status read_json(const json::Node& node, ProfileScope& out);
json::Value to_json(const ProfileScope& scope);
Status read_json(const json::Node& node, VarValue& out);
json::Value to_json(const VarValue& value);
Status read_json(const json::Node& node, EnvVar& out);
json::Value to_json(const EnvVar& var);
Status read_json(const json::Node& node, EnvProfile& out);
json::Value to_json(const EnvProfile& profile);
Status read_json(const json::Node& node, ProfileStore& out);
json::Value to_json(const ProfileStore& store);

}  // namespace vem::core::env_profiles
