#pragma once

// The text predicates of a highlight query ("#eq?", "#match?", "#any-of?" and
// their "not-" and "any-" forms), checked here because tree-sitter leaves
// them to its caller. Other predicates do not filter matches.

#include <memory>

#include "core/error/core_error.h"

struct TSQuery;
struct TSQueryMatch;

namespace vem::editor::syntax::ts {

class RopeText;

class TextPredicates {
 public:
  // Reads and prepares the text predicates of every pattern of the query. A
  // malformed text predicate or a regular expression that does not compile
  // is an error.
  static core::Result<TextPredicates> compile(const TSQuery& query);

  TextPredicates(TextPredicates&&) noexcept;
  TextPredicates& operator=(TextPredicates&&) noexcept;
  ~TextPredicates();

  // True when every text predicate of the match's pattern holds for the
  // texts of its captured nodes.
  bool hold(const TSQueryMatch& match, const RopeText& text) const;

 private:
  struct Patterns;
  explicit TextPredicates(std::unique_ptr<Patterns> patterns);
  std::unique_ptr<Patterns> patterns_;
};

}  // namespace vem::editor::syntax::ts
