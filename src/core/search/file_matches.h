#pragma once

// The matches of one file: the unit in which every search in files, with
// ripgrep or with the built-in matcher, reports a file.

#include <string>
#include <vector>

#include "core/search/line_match.h"

namespace vem::core::search {

struct FileMatches {
  std::string path;              // relative to the project root, "/"-separated
  bool path_exact = true;        // false: the name was not UTF-8 and `path` holds U+FFFD
  std::vector<LineMatch> lines;  // in the order received
  bool text_exact = true;        // every matching line (built-in: the whole file) was UTF-8

  friend bool operator==(const FileMatches&, const FileMatches&) = default;
};

}  // namespace vem::core::search
