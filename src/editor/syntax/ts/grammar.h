#pragma once

// What every document of one language shares: the grammar's language handle
// and its compiled highlight query. Built at most once per process and
// language, immutable afterwards, and shared between documents, windows and
// worker threads.

#include <memory>
#include <vector>

#include "core/error/core_error.h"
#include "editor/syntax/language.h"
#include "editor/syntax/ts/paint.h"
#include "editor/syntax/ts/text_predicates.h"

struct TSLanguage;
struct TSQuery;

namespace vem::editor::syntax::ts {

class Grammar {
 public:
  Grammar(const TSLanguage* language, TSQuery* query, std::vector<Paint> paints,
          TextPredicates predicates);
  Grammar(const Grammar&) = delete;
  Grammar& operator=(const Grammar&) = delete;
  ~Grammar();

  const TSLanguage* language() const { return language_; }
  const TSQuery* query() const { return query_; }
  // One per capture of the query, by capture index.
  const std::vector<Paint>& paints() const { return paints_; }
  const TextPredicates& predicates() const { return predicates_; }

 private:
  const TSLanguage* language_;
  TSQuery* query_;
  std::vector<Paint> paints_;
  TextPredicates predicates_;
};

namespace grammar {

// Builds a language's grammar: its language handle and its highlight query
// compiled, with the paint of every capture. The error says why the query
// does not compile.
core::Result<std::shared_ptr<const Grammar>> build(Language language);

// The language's grammar from the process-wide cache, built on first use.
// None when building it failed; a failed build is not tried again.
std::shared_ptr<const Grammar> get(Language language);

}  // namespace grammar

}  // namespace vem::editor::syntax::ts
