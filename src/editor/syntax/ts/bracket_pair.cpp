#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include <tree_sitter/api.h>

#include "editor/syntax/ts/syntax.h"

namespace vem::editor::syntax::ts {

namespace {

// The children of a node, named and anonymous, in order.
std::vector<TSNode> children_of(TSNode parent) {
  std::vector<TSNode> children;
  TSTreeCursor cursor = ts_tree_cursor_new(parent);
  if (ts_tree_cursor_goto_first_child(&cursor)) {
    do {
      children.push_back(ts_tree_cursor_current_node(&cursor));
    } while (ts_tree_cursor_goto_next_sibling(&cursor));
  }
  ts_tree_cursor_delete(&cursor);
  return children;
}

// The bracket a node stands for: its kind when that is one bracket char.
char32_t bracket_of(TSNode node) {
  const char* type = ts_node_type(node);
  if (!type) return 0;
  const std::string_view kind(type);
  if (kind.size() != 1 || bracket_partner(static_cast<unsigned char>(kind[0])) == 0) return 0;
  return static_cast<unsigned char>(kind[0]);
}

}  // namespace

BracketAnswer Syntax::bracket_pair(const TextSource& text, std::uint64_t pos) const {
  if (!tree_) return {BracketAnswer::Unknown};
  const std::size_t byte = text.char_to_byte(pos);
  if (byte >= text.byte_length()) return {BracketAnswer::NoPair};
  // tree-sitter counts in 32 bits and parses nothing beyond that.
  if (byte >= std::numeric_limits<std::uint32_t>::max()) return {BracketAnswer::Unknown};
  const auto b = static_cast<std::uint32_t>(byte);

  const TSNode node = ts_node_descendant_for_byte_range(ts_tree_root_node(tree_->get()), b, b + 1);
  if (ts_node_is_null(node)) return {BracketAnswer::Unknown};
  const char32_t own = bracket_of(node);
  if (own == 0 || ts_node_start_byte(node) != b || ts_node_child_count(node) != 0 ||
      ts_node_is_missing(node)) {
    return {BracketAnswer::NoPair};
  }
  const TSNode parent = ts_node_parent(node);
  if (ts_node_is_null(parent)) return {BracketAnswer::NoPair};

  const std::vector<TSNode> children = children_of(parent);
  std::size_t at = 0;
  while (at < children.size() && !ts_node_eq(children[at], node))
    ++at;
  if (at == children.size()) return {BracketAnswer::NoPair};

  // A bracket that error recovery made up has no char in the text to mark,
  // so it partners nothing.
  const char32_t partner = bracket_partner(own);
  const std::ptrdiff_t step = is_opening_bracket(own) ? 1 : -1;
  const auto count = static_cast<std::ptrdiff_t>(children.size());
  std::size_t depth = 0;
  for (auto i = static_cast<std::ptrdiff_t>(at); i >= 0 && i < count; i += step) {
    const TSNode child = children[static_cast<std::size_t>(i)];
    if (!ts_node_is_missing(child)) {
      const char32_t kind = bracket_of(child);
      if (kind == own) {
        ++depth;
      } else if (kind == partner) {
        --depth;
        if (depth == 0) {
          const std::uint64_t q = text.byte_to_char(ts_node_start_byte(child));
          return {BracketAnswer::Pair, std::min(pos, q), std::max(pos, q)};
        }
      }
    }
  }
  return {BracketAnswer::NoPair};
}

}  // namespace vem::editor::syntax::ts
