#pragma once

// "search-history.json": per project, the recent queries of the search-in-files
// panel, most recent first. Stored only while the "searchHistory" setting is on;
// the callers decide.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/config/project_lists.h"
#include "core/error/core_error.h"
#include "core/json/value.h"

namespace vem::core::json {
class Node;
}

namespace vem::core::config {

struct SearchHistory {
  static constexpr std::size_t kMostQueries = 20;
  static constexpr std::size_t kLongestQuery = 1000;  // bytes

  std::uint32_t version = 1;
  ProjectLists projects;

  // 1 to kLongestQuery bytes; anything else is allowed.
  static bool valid_query(std::string_view query);

  friend bool operator==(const SearchHistory&, const SearchHistory&) = default;
};

Status read_json(const json::Node& node, SearchHistory& out);
json::Value to_json(const SearchHistory& history);

}  // namespace vem::core::config
