#pragma once

// The exclude globs of a search or a walk, written as gitignore lines
// anchored at the project root. Each glob becomes the line "!" followed by
// the glob, the form walkers take as override rules, so every line only
// ever takes paths out: a path is excluded when any line matches it.

#include <span>
#include <string>
#include <string_view>

#include "core/error/core_error.h"
#include "core/search/gitignore_rules.h"

namespace vem::core::search {

class ExclusionRules {
 public:
  // Adds one glob as it stands. A glob the parser refuses fails with
  // CoreError::Other "invalid glob {}: {}" (the glob and the parser's
  // explanation).
  Status add(std::string_view glob);

  // Adds each glob trimmed of white space, skipping blank ones, in order;
  // stops at the first one refused.
  Status add_globs(std::span<const std::string> globs);

  // The line that excludes `path` (relative to the root), or null.
  const IgnoreRule* match(std::string_view path, bool is_dir) const {
    return lines_.last_match(path, is_dir);
  }

  bool empty() const { return lines_.empty(); }

 private:
  GitignoreRules lines_;
};

}  // namespace vem::core::search
