#pragma once

// The compiled form of one find in a document: the find bar's text with its
// case, whole-word and regular-expression switches. A query is immutable once
// made, cheap to copy, and safe to use from several threads.
//
// Patterns are RE2 syntax in multi-line, Unicode mode: "^" and "$" match at
// every line start and end.

#include <cstddef>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/error/core_error.h"

namespace re2 {
class RE2;
}

namespace vem::editor::text {
class Rope;
}

namespace vem::editor::search {

struct SearchOptions {
  bool case_sensitive = false;
  // A match must not start or end inside a word.
  bool whole_word = false;
  // The text is a regular expression; otherwise it is matched literally.
  bool regex = false;
  friend bool operator==(const SearchOptions&, const SearchOptions&) = default;
};

// A half-open range [start, end) of byte offsets into the searched text.
struct ByteRange {
  std::size_t start = 0;
  std::size_t end = 0;
};

// A match as char positions [start, end) in the searched text.
struct Match {
  std::size_t start = 0;
  std::size_t end = 0;
  friend bool operator==(const Match&, const Match&) = default;
};

struct FindResult {
  std::vector<Match> matches;  // in text order
  // Matches were left out because of the limit of 10000.
  bool truncated = false;
};

class SearchQuery {
 public:
  // Fails with a message for the find bar: "empty query", the size-limit
  // message, or the regular-expression engine's description of the error.
  static core::Result<SearchQuery> create(std::string_view text, SearchOptions options);

  // The non-empty matches in `text`, a document's whole text. With a scope,
  // only matches wholly inside that byte range count (the find bar's
  // in-selection switch).
  FindResult find_in(std::string_view text, std::optional<ByteRange> scope) const;
  // The same over a document's rope, copied into one string for the search.
  FindResult find_in(const text::Rope& text, std::optional<ByteRange> scope) const;

  // The text that replaces `matched` (the text of one match) for the
  // replacement the user typed. In regular-expression mode "$1", "${1}",
  // "$name" and "${name}" stand for capture groups and "$$" for "$".
  std::string replacement(std::string_view matched, std::string_view replace_with) const;

  const SearchOptions& options() const { return options_; }

 private:
  SearchQuery(std::shared_ptr<const re2::RE2> regex, SearchOptions options)
      : regex_(std::move(regex)), options_(options) {}

  std::shared_ptr<const re2::RE2> regex_;
  SearchOptions options_;
};

}  // namespace vem::editor::search
