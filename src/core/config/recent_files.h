#pragma once

// "recent-files.json": per project, the documents recently opened in the editor
// as paths relative to the project root, most recent first.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/project_lists.h"
#include "core/error/core_error.h"
#include "core/json/value.h"

namespace vem::core::json {
class Node;
}

namespace vem::core::config {

struct RecentFiles {
  static constexpr std::size_t kMostPaths = 50;
  static constexpr std::size_t kLongestPath = 4096;  // bytes

  std::uint32_t version = 1;
  ProjectLists projects;

  // Puts the path first in the project's list; false when the path breaks the
  // path rule (see valid_path) or is already first.
  bool record(std::string_view project, std::string_view path);
  // The project's paths, most recent first; empty for a project not recorded.
  std::vector<std::string> recent(std::string_view project) const;

  // 1 to kLongestPath bytes, relative, without control characters, and no part
  // between slashes empty, "." or "..".
  static bool valid_path(std::string_view path);

  friend bool operator==(const RecentFiles&, const RecentFiles&) = default;
};

Status read_json(const json::Node& node, RecentFiles& out);
json::Value to_json(const RecentFiles& files);

}  // namespace vem::core::config
