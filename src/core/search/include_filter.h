#pragma once

// The "Files to include" globs of a search as one filter, shared read-only
// by the threads of the search.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "core/error/core_error.h"
#include "core/search/gitignore_rules.h"

namespace vem::core::search {

class IncludeFilter {
 public:
  explicit IncludeFilter(GitignoreRules lines) : lines_(std::move(lines)) {}

  // True when the last line matching the file `path` (relative to the
  // root) is a plain glob, not a "!" one. Only the path itself is tested,
  // never its folders: "src" takes in files named src, "src/**" everything
  // below src.
  bool passes(std::string_view path) const {
    const IgnoreRule* rule = lines_.last_match(path, false);
    return rule != nullptr && !rule->negated;
  }

 private:
  GitignoreRules lines_;
};

// Each glob, trimmed of white space, becomes one gitignore line anchored at
// `root`; blank globs are skipped. No filter when none is left. A glob the
// parser refuses gives CoreError::Other "invalid glob {}: {}" with the
// trimmed glob and the parser's explanation.
Result<std::optional<IncludeFilter>> include_filter(const std::filesystem::path& root,
                                                    std::span<const std::string> globs);

}  // namespace vem::core::search
