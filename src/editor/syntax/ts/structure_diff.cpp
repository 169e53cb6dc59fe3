#include "editor/syntax/ts/structure_diff.h"

#include <algorithm>
#include <limits>

#include <tree_sitter/api.h>

namespace vem::editor::syntax::ts {

namespace {

// Below this depth a changed node is taken as changed whole instead of being
// compared further: the walk recurses once per level.
constexpr unsigned kDeepestCompared = 512;

class StructureDiff {
 public:
  StructureDiff(std::uint32_t first_row, std::uint32_t end_row)
      : first_row_(first_row), end_row_(end_row) {}

  void run(TSNode old_root, TSNode new_root) {
    if (!same_shape(old_root, new_root)) {
      mark(old_root, new_root);
      return;
    }
    if (old_root.id == new_root.id) return;
    TSTreeCursor old_cursor = ts_tree_cursor_new(old_root);
    TSTreeCursor new_cursor = ts_tree_cursor_new(new_root);
    compare_children(&old_cursor, &new_cursor, 0);
    ts_tree_cursor_delete(&old_cursor);
    ts_tree_cursor_delete(&new_cursor);
  }

  // Sorted, with overlapping and touching ranges joined.
  std::vector<ChangedLines> take() {
    std::sort(changed_.begin(), changed_.end(),
              [](const ChangedLines& a, const ChangedLines& b) { return a.first < b.first; });
    std::vector<ChangedLines> joined;
    for (const ChangedLines& range : changed_) {
      if (!joined.empty() && range.first <= joined.back().last + 1) {
        joined.back().last = std::max(joined.back().last, range.last);
      } else {
        joined.push_back(range);
      }
    }
    return joined;
  }

 private:
  static bool same_shape(TSNode a, TSNode b) {
    return ts_node_symbol(a) == ts_node_symbol(b) &&
           ts_node_start_byte(a) == ts_node_start_byte(b) &&
           ts_node_end_byte(a) == ts_node_end_byte(b) &&
           ts_node_child_count(a) == ts_node_child_count(b);
  }

  void mark_rows(std::uint64_t first, std::uint64_t last) {
    first = std::max<std::uint64_t>(first, first_row_);
    last = std::min<std::uint64_t>(last, end_row_ - 1);
    if (first > last) return;
    // Most marks come in order: join them as they come, to keep few.
    if (!changed_.empty() && first >= changed_.back().first && first <= changed_.back().last + 1) {
      changed_.back().last = std::max(changed_.back().last, last);
      return;
    }
    changed_.push_back({first, last});
  }

  void mark(TSNode a, TSNode b) {
    mark_rows(std::min(ts_node_start_point(a).row, ts_node_start_point(b).row),
              std::max(ts_node_end_point(a).row, ts_node_end_point(b).row));
  }

  // Both cursors are at nodes of the same shape that are not the same node.
  // Compares their children within the window; leaves both cursors where
  // they were.
  void compare_children(TSTreeCursor* old_cursor, TSTreeCursor* new_cursor, unsigned depth) {
    const TSNode old_parent = ts_tree_cursor_current_node(old_cursor);
    const TSNode new_parent = ts_tree_cursor_current_node(new_cursor);
    if (depth >= kDeepestCompared) {
      mark(old_parent, new_parent);
      return;
    }
    const TSPoint window_start{first_row_, 0};
    const bool old_down = ts_tree_cursor_goto_first_child_for_point(old_cursor, window_start) >= 0;
    const bool new_down = ts_tree_cursor_goto_first_child_for_point(new_cursor, window_start) >= 0;
    if (!old_down || !new_down) {
      if (old_down) ts_tree_cursor_goto_parent(old_cursor);
      if (new_down) ts_tree_cursor_goto_parent(new_cursor);
      // Two leaves of the same kind and extent hold the same text outside
      // the edits (small ones are copied into each new parent, so they do
      // not keep their identity); children in the window on one side only
      // are a change.
      if (old_down != new_down) mark(old_parent, new_parent);
      return;
    }
    // The two lists of children are walked side by side by position: pairs
    // that line up are compared, the others count as changed, and the list
    // whose child ends first steps on until the two line up again.
    bool old_left = true;
    bool new_left = true;
    while (true) {
      const TSNode a = ts_tree_cursor_current_node(old_cursor);
      const TSNode b = ts_tree_cursor_current_node(new_cursor);
      const bool a_in = old_left && ts_node_start_point(a).row < end_row_;
      const bool b_in = new_left && ts_node_start_point(b).row < end_row_;
      if (!a_in && !b_in) break;
      bool step_old = true;
      bool step_new = true;
      if (a_in && b_in && same_shape(a, b) &&
          ts_tree_cursor_current_field_id(old_cursor) ==
              ts_tree_cursor_current_field_id(new_cursor)) {
        // Leaves (of the same number of children, none) need no walk.
        if (a.id != b.id && ts_node_child_count(a) > 0)
          compare_children(old_cursor, new_cursor, depth + 1);
      } else {
        if (a_in) mark(a, a);
        if (b_in) mark(b, b);
        const std::uint32_t a_end = a_in ? ts_node_end_byte(a) : UINT32_MAX;
        const std::uint32_t b_end = b_in ? ts_node_end_byte(b) : UINT32_MAX;
        step_old = a_end <= b_end;
        step_new = b_end <= a_end;
      }
      if (step_old) old_left = old_left && ts_tree_cursor_goto_next_sibling(old_cursor);
      if (step_new) new_left = new_left && ts_tree_cursor_goto_next_sibling(new_cursor);
    }
    ts_tree_cursor_goto_parent(old_cursor);
    ts_tree_cursor_goto_parent(new_cursor);
  }

  std::uint32_t first_row_;
  std::uint32_t end_row_;
  std::vector<ChangedLines> changed_;
};

std::uint32_t row_of(std::uint64_t line) {
  return static_cast<std::uint32_t>(
      std::min<std::uint64_t>(line, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace

std::vector<ChangedLines> changed_lines_within(const Tree& old, const Tree& next,
                                               std::uint64_t first_line, std::uint64_t end_line) {
  if (first_line >= end_line) return {};
  StructureDiff diff(row_of(first_line), row_of(end_line));
  diff.run(ts_tree_root_node(old.get()), ts_tree_root_node(next.get()));
  return diff.take();
}

}  // namespace vem::editor::syntax::ts
