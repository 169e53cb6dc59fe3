#include "editor/syntax/ts/tree.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <tree_sitter/api.h>

namespace vem::editor::syntax::ts {

namespace {

// tree-sitter counts in 32 bits; no text it can parse reaches past that.
std::uint32_t narrow(std::uint64_t value) {
  return static_cast<std::uint32_t>(
      std::min<std::uint64_t>(value, std::numeric_limits<std::uint32_t>::max()));
}

TSPoint point_of(const TextPoint& point) {
  return {narrow(point.line), narrow(point.column)};
}

}  // namespace

Tree::~Tree() {
  if (tree_) ts_tree_delete(tree_);
}

Tree Tree::copy() const {
  return Tree(ts_tree_copy(tree_));
}

void Tree::edit(std::span<const TextEdit> edits) {
  for (const TextEdit& edit : edits) {
    const TSInputEdit input{
        .start_byte = narrow(edit.start_byte),
        .old_end_byte = narrow(edit.old_end_byte),
        .new_end_byte = narrow(edit.new_end_byte),
        .start_point = point_of(edit.start_point),
        .old_end_point = point_of(edit.old_end_point),
        .new_end_point = point_of(edit.new_end_point),
    };
    ts_tree_edit(tree_, &input);
  }
}

}  // namespace vem::editor::syntax::ts
