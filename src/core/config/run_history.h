#pragma once

// "run-history.json": per project, the command lines the user ran through Run
// Anything, most recent first, so they can be offered again. The callers decide
// whether a line is recorded at all (the "runHistory" setting).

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

struct RunHistory {
  static constexpr std::size_t kMostLines = 20;
  static constexpr std::size_t kLongestLine = 4096;  // bytes

  std::uint32_t version = 1;
  ProjectLists projects;

  // Adds the line, trimmed of white space, as the project's most recent one. A
  // line that is empty after trimming, longer than kLongestLine bytes or holding
  // a control character is ignored.
  void record(std::string_view project, std::string_view line);
  // Removes every entry equal to the line as given (not trimmed), and the
  // project when nothing is left; true when the history changed.
  bool forget(std::string_view project, std::string_view line);
  // The project's lines, most recent first; empty for a project not recorded.
  std::vector<std::string> recent(std::string_view project) const;

  // True for a line as the history stores it.
  static bool valid_line(std::string_view line);

  friend bool operator==(const RunHistory&, const RunHistory&) = default;
};

Status read_json(const json::Node& node, RunHistory& out);
json::Value to_json(const RunHistory& history);

}  // namespace vem::core::config
