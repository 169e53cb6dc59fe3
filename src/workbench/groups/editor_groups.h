#pragma once

// The editor groups of one window: groups of tabs, the split tree that
// arranges them, the active and the maximized group, and the tabs closed
// last, remembered for reopening. Everything that opens, closes, moves or
// shows a tab goes through here; it runs on the window's UI thread only.
//
// Every operation keeps these true:
// - there is always at least one group, and the tree's leaves are exactly
//   the group ids, each once;
// - the active group and the maximized group (when set) exist; making
//   another group active clears the maximized one;
// - in every group the pinned tabs come first, and the active index is below
//   the number of tabs (a group without tabs has none);
// - a group is empty only when it is the only one, when split() made it and
//   nothing was put into it yet, or while a restored layout is filled.
//
// Group ids count up from 1 within one value and are never reused in it;
// view ids come from the process-wide counter (view_id.h).

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "workbench/groups/group.h"
#include "workbench/groups/node.h"
#include "workbench/groups/tab_kind.h"

namespace vem::workbench::groups {

// A closed tab of a path kind, remembered where it was.
struct ClosedTab {
  TabKind kind;
  std::uint64_t group = 0;
  std::size_t index = 0;
  bool pinned = false;

  friend bool operator==(const ClosedTab&, const ClosedTab&) = default;
};

enum class SplitDirection : std::uint8_t { Left = 0, Right = 1, Up = 2, Down = 3 };

// One group of a saved layout as from_saved takes it: (kind, pinned) pairs in
// saved order and the saved active index.
struct SavedGroup {
  std::vector<std::pair<TabKind, bool>> tabs;
  std::optional<std::size_t> active;
};

struct Layout {
  GroupRects groups;
  std::vector<Divider> dividers;
};

class EditorGroups {
 public:
  static constexpr std::size_t kMostClosedTabs = 30;

  // One empty group with id 1.
  EditorGroups();

  // A value from a saved layout: `saved` holds the groups in the tree's leaf
  // order. When the leaves are distinct and as many as the (non-zero) saved
  // groups, each leaf gets its saved group and `active` picks the active leaf
  // (the first when out of range); otherwise every saved tab goes into one
  // fresh group. Groups left without tabs stay until prune_empty.
  static EditorGroups from_saved(const Node& tree, const std::vector<SavedGroup>& saved,
                                 std::size_t active);

  // ---- reading ----
  // The active group (the first group when the active id names none).
  const Group& active_group() const;
  std::uint64_t active_group_id() const { return active_; }
  std::optional<Tab> active_tab() const;
  const std::vector<Group>& groups() const { return groups_; }  // creation order
  const Group* group(std::uint64_t id) const;
  // Every (group id, tab): groups in creation order, tabs in display order.
  std::vector<std::pair<std::uint64_t, Tab>> tabs() const;
  const Node& tree() const { return tree_; }
  std::optional<std::uint64_t> maximized() const { return maximized_; }
  std::uint64_t next_group_id() const { return next_group_; }
  // The closed tabs, oldest first; the reopen command takes its entry out.
  const std::deque<ClosedTab>& closed_tabs() const { return closed_; }
  std::deque<ClosedTab>& closed_tabs() { return closed_; }
  // The view ids of all tabs equal to the kind.
  std::vector<std::uint64_t> views_of(const TabKind& kind) const;
  // The first tab of the group equal to the kind.
  std::optional<std::uint64_t> view_in(std::uint64_t group, const TabKind& kind) const;
  // The group holding the view.
  std::optional<std::uint64_t> group_of(std::uint64_t view) const;
  // The group `step` places after `group` in leaf order, wrapping around;
  // none with fewer than two groups.
  std::optional<std::uint64_t> neighbour(std::uint64_t group, int step) const;
  // The group rectangles and the dividers: the maximized group alone over
  // the whole area, else the tree laid out.
  Layout layout(Rect area) const;

  // ---- changing ----
  // A new unpinned tab at the end of the group (the active group when the id
  // names none), focused. Its view id.
  std::uint64_t open(std::uint64_t group, TabKind kind);
  // A closed tab back where it was (the active group when its group is gone),
  // focused. Its new view id.
  std::uint64_t reopen(const ClosedTab& closed);
  // Takes the tab out; a path kind is remembered as closed. A group left
  // empty is removed when another group exists.
  std::optional<Tab> remove(std::uint64_t view);
  bool move_view(std::uint64_t view, std::uint64_t target, std::optional<std::size_t> index);
  // The tab's new index; none when the view is unknown or already has the flag.
  std::optional<std::size_t> set_pinned(std::uint64_t view, bool pinned);
  void set_kind(std::uint64_t view, TabKind kind);
  // Shows the tab: its group's active tab, the active group; a maximized
  // other group is no longer maximized. False for an unknown view.
  bool focus(std::uint64_t view);
  // Makes an existing group active (a maximized other group is no longer
  // maximized). False for an unknown group.
  bool activate(std::uint64_t group);
  // Maximizes an existing group, or clears the maximized group with none.
  void set_maximized(std::optional<std::uint64_t> group);
  std::optional<std::uint64_t> split(std::uint64_t group, SplitDirection direction);
  // Moves the group's tabs to the previous group in leaf order and removes it.
  bool close_group(std::uint64_t group);
  // Drops the group and its tabs (not remembered); with fewer than two
  // groups nothing happens.
  void remove_group(std::uint64_t group);
  void prune_empty();
  // A dragged divider: the split at `path` (as Divider::path) takes the
  // ratio, clamped to 0.05..0.95. False when the path leads to no split.
  bool set_split_ratio(const std::vector<bool>& path, float ratio);
  // Every split back to 0.5, nothing maximized.
  void restore_layout();
  // A renamed file or folder: tabs and closed tabs follow it.
  void rename_path(std::string_view old_path, std::string_view new_path);

 private:
  Group* find_group(std::uint64_t id);
  // The group and index of the view.
  std::optional<std::pair<Group*, std::size_t>> find_view(std::uint64_t view);
  void focus_at(Group& group, std::size_t index);
  void set_active(std::uint64_t group);
  void remember_closed(const Tab& tab, std::uint64_t group, std::size_t index);
  static void place(Group& group, const std::vector<std::pair<TabKind, bool>>& tabs);

  std::optional<std::uint64_t> maximized_;
  std::vector<Group> groups_;
  std::deque<ClosedTab> closed_;
  Node tree_;
  std::uint64_t active_ = 1;
  std::uint64_t next_group_ = 2;
};

// Sets every split of the tree to 0.5, depth first.
void even(Node& tree);

}  // namespace vem::workbench::groups
