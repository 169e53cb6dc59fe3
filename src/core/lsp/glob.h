#pragma once

// The glob dialect of patterns that language servers send (file watchers,
// document filters, file-operation filters): "*" and "?" never cross "/",
// "**" as a whole component spans any number of folders, "[...]" is a
// character class ("!" negates), "{a,b}" gives alternatives (an empty
// alternative matches nothing) and "\" escapes the next character. Paths are
// absolute or relative and "/"-separated.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/search/glob.h"

namespace vem::core::lsp {

class LspGlob {
 public:
  // Brace alternatives beyond this many make a pattern refused.
  static constexpr std::size_t kMaxAlternatives = 256;

  // Nothing when the pattern does not compile. With ignore_case, ASCII
  // letters match either case.
  static std::optional<LspGlob> compile(std::string_view pattern, bool ignore_case = false);

  bool matches(std::string_view path) const;

  // Globs compiled from the same pattern with the same case rule are equal.
  friend bool operator==(const LspGlob& a, const LspGlob& b) {
    return a.pattern_ == b.pattern_ && a.ignore_case_ == b.ignore_case_;
  }

 private:
  std::string pattern_;
  std::vector<search::Glob> alternatives_;
  bool ignore_case_ = false;
};

}  // namespace vem::core::lsp
