#pragma once

// Safety decisions the user makes once: "run-approvals.json" remembers which
// run configurations may run, with the digest of what they would execute, and
// "trusted-projects.json" the projects whose language tools may start.

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/error/core_error.h"
#include "core/json/value.h"

namespace vem::core::json {
class Node;
}

namespace vem::core::config {

// The approval key of the configurations of the user's own file that name no
// environment file: approved once, they are approved in every project.
inline constexpr std::string_view kUserConfigurationsKey = "<user configurations>";

// Answers whether a configuration id still names a configuration.
using StillExists = std::function<bool(std::string_view id)>;

struct RunApprovals {
  // The most ids one approval key keeps after a new id is approved under it.
  static constexpr std::size_t kMostIdsPerKey = 1000;

  using Digests = std::map<std::string, std::string, std::less<>>;  // id to digest
  std::map<std::string, Digests, std::less<>> projects;             // approval key to its group

  // True only when the id is stored under the key with exactly this digest.
  bool approved(std::string_view key, std::string_view id, std::string_view digest) const;
  // Stores the digest for the id under the key. A full group first loses the
  // ids that no longer exist (asked in ascending order), then, while it still
  // holds kMostIdsPerKey ids, the first in ascending order.
  void approve(std::string_view key, std::string_view id, std::string_view digest,
               const StillExists& still_exists);

  friend bool operator==(const RunApprovals&, const RunApprovals&) = default;
};

struct TrustedProjects {
  // Project root texts, in the order they were trusted; compared exactly.
  std::vector<std::string> language_tools;

  friend bool operator==(const TrustedProjects&, const TrustedProjects&) = default;
};

Status read_json(const json::Node& node, RunApprovals& out);
json::Value to_json(const RunApprovals& approvals);
Status read_json(const json::Node& node, TrustedProjects& out);
json::Value to_json(const TrustedProjects& trusted);

}  // namespace vem::core::config
