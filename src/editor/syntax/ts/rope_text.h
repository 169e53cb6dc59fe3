#pragma once

// How tree-sitter reads a document's text: the parser through a read
// callback, the text predicates of queries through node byte ranges.

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "editor/syntax/text_source.h"
#include "editor/syntax/ts/parse_limits.h"
#include "editor/syntax/ts/tree.h"

struct TSParser;

namespace vem::editor::syntax::ts {

// A parse's tree, or why it stopped without one.
struct ParseOutcome {
  std::optional<Tree> tree;
  ParseStop stop = ParseStop::None;
};

// Parses the whole text as UTF-8 with the parser's language, reusing the old
// tree (already edited to match the text) when there is one. The parse stops
// without a tree when it reaches a limit or when *cancel becomes true; the
// parser is then reset, so its next parse starts afresh. No tree and no stop
// when the parser gives no tree.
ParseOutcome parse_rope(TSParser* parser, const Tree* old_tree, const TextSource& text,
                        const ParseLimits& limits, const std::atomic<bool>* cancel = nullptr);

// The same within the default limits.
std::optional<Tree> parse_rope(TSParser* parser, const Tree* old_tree, const TextSource& text);

// The text of byte ranges of nodes.
class RopeText {
 public:
  explicit RopeText(const TextSource& text) : text_(text), length_(text.byte_length()) {}

  // The bytes [start, end), both clamped to the text's length. A range inside
  // one piece of storage is returned in place; others are gathered into
  // scratch, so the view lives as long as the text and scratch do.
  std::string_view read(std::size_t start, std::size_t end, std::string& scratch) const;

 private:
  const TextSource& text_;
  std::size_t length_;
};

}  // namespace vem::editor::syntax::ts
