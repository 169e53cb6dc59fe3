#pragma once

// The scope, include, exclude and hidden-file rules of one search, decided
// for a single project-relative path: the window applies them to the files
// open in editors, which no walker visits. Built on the window's thread,
// then only read, from any thread.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/error/core_error.h"
#include "core/search/exclusion_rules.h"
#include "core/search/include_filter.h"
#include "core/search/search_options.h"

namespace vem::core::search {

class PathFilter {
 public:
  // The exclusion lines are ".git", then the workspace's exclude globs, then
  // those of the options. Fails with the glob parser's CoreError::Other
  // ("invalid glob {}: {}") when an exclude or include glob is refused.
  static Result<PathFilter> create(const std::filesystem::path& root, const SearchOptions& options,
                                   std::span<const std::string> workspace_excludes);

  // Whether the path ("/"-separated, relative to the project root, no
  // leading "/") is in the search.
  bool allows(std::string_view path) const;

 private:
  PathFilter() = default;

  ExclusionRules excludes_;
  std::vector<std::string> scopes_;  // without leading and trailing "/"
  std::optional<IncludeFilter> include_;
  bool hidden_ = false;  // hidden paths are allowed
};

}  // namespace vem::core::search
