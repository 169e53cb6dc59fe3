#pragma once

// The compiled query of a search in files: a regular expression over bytes
// (the text need not be valid UTF-8) plus the whole-word rule, which is
// applied to each match and not inside the expression. Copies share the
// compiled program and may be used on different threads at once.

#include <cstddef>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/error/core_error.h"
#include "core/search/line_match.h"
#include "core/search/search_options.h"

namespace vem::core::search::matcher {

// The compiled program may take this many bytes, and so may the lazy
// matching automaton's cache.
inline constexpr std::size_t kRegexSizeLimit = 16 * 1024 * 1024;

class Matcher {
 public:
  // Reads the pattern, the regular-expression flag, the whole-word flag and
  // the case mode. Fails with a one-line message: "The search text is
  // empty.", "Compiled regex exceeds size limit of 16777216 bytes.", the
  // engine's description of a syntax error, or "invalid regular
  // expression".
  static Result<Matcher> create(const SearchOptions& options);

  // The matches in one line (without its line feed; a final carriage return
  // is left out), in increasing order, relative to the line's start. An
  // expression that matches the empty string yields empty ranges.
  std::vector<MatchRange> line_matches(std::string_view line) const;

  // The leftmost match at or after `from` in a text of many lines: a
  // candidate, whose line is then matched on its own with line_matches. It
  // may also stop before a carriage return that ends a line, and it knows
  // nothing of whole words.
  std::optional<MatchRange> find_candidate(std::string_view text, std::size_t from) const;

  // The bytes that replace the match [start, end) of `text`: the replacement
  // as written for a literal query; for a regular expression with "$1",
  // "$name", "${1}" and "${name}" replaced by the match's groups and "$$" by
  // "$".
  std::string replacement(std::string_view text, std::size_t start, std::size_t end,
                          std::string_view replacement) const;

 private:
  struct Compiled;

  Matcher(std::shared_ptr<const Compiled> compiled, bool is_regex, bool whole_word)
      : compiled_(std::move(compiled)), is_regex_(is_regex), whole_word_(whole_word) {}

  std::shared_ptr<const Compiled> compiled_;
  bool is_regex_ = false;
  bool whole_word_ = false;
};

// A word character: below U+0080 an ASCII letter, digit or "_"; from U+0080
// up a letter, mark, decimal digit, connector punctuation or joiner.
bool is_word(char32_t c);

}  // namespace vem::core::search::matcher
