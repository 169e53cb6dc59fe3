#pragma once

// What the search hands ripgrep and what it takes back from it: the command
// line of a search, the paths of its results, and the message of a pattern
// it rejected.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/search/search_options.h"

namespace vem::core::search::rg {

// The arguments after the program name. The pattern goes in as the value of
// "--regexp=" and the scope paths after "--", so neither is ever read as an
// option. Include globs are not passed: the search applies them to the
// results itself. `extra_excludes` (the workspace's) come before the
// options' own.
std::vector<std::string> args(const SearchOptions& options,
                              std::span<const std::string> extra_excludes);

struct ResultPath {
  std::string text;
  bool exact = true;
};

// A reported path as the project-relative text the window shows: ill-formed
// UTF-8 replaced by U+FFFD, "\" turned into "/", every leading "./" removed.
// `exact` is passed through.
ResultPath result_path(std::string_view bytes, bool exact);

// The invalid-pattern message in ripgrep's standard error: none unless it
// speaks of a regex parse error or a glob parse error; then its last
// non-blank line without leading "error: " ("invalid pattern" when there is
// no such line).
std::optional<std::string> pattern_error(std::string_view stderr_text);

}  // namespace vem::core::search::rg
