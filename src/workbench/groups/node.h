#pragma once

// The split tree of the editor area: every inner node divides its area in
// two along an axis, every leaf shows one editor group. Each node owns its
// children; copies are deep.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/project/editor_layout.h"
#include "workbench/groups/rect.h"

namespace vem::workbench::groups {

using core::project::SplitAxis;

// The strip between the two children of a split, as laid out.
struct Divider {
  std::vector<bool> path;  // from the root: false picks the first child, true the second
  Rect rect;               // the strip itself, 4 points thick
  Rect area;               // the whole area of the split
  SplitAxis axis = SplitAxis::Row;

  friend bool operator==(const Divider&, const Divider&) = default;
};

using GroupRects = std::vector<std::pair<std::uint64_t, Rect>>;

class Node {
 public:
  static constexpr float kDividerThickness = 4;
  static constexpr float kMinRowChild = 160;    // width of a child side by side
  static constexpr float kMinColumnChild = 90;  // height of a stacked child

  static Node leaf(std::uint64_t group) { return Node(group); }
  static Node split(SplitAxis axis, float ratio, Node first, Node second);

  Node(const Node& other);
  Node& operator=(const Node& other);
  Node(Node&&) noexcept = default;
  Node& operator=(Node&&) noexcept = default;
  ~Node();

  bool is_leaf() const { return first_ == nullptr; }
  // The group of a leaf; 0 for a split.
  std::uint64_t group() const { return group_; }
  SplitAxis axis() const { return axis_; }
  // The share of the first child.
  float ratio() const { return ratio_; }
  void set_ratio(float ratio) { ratio_ = ratio; }
  // The children of a split; must not be called on a leaf.
  const Node& first() const { return *first_; }
  const Node& second() const { return *second_; }
  Node& first() { return *first_; }
  Node& second() { return *second_; }

  // The leaf ids depth first, the first child before the second.
  std::vector<std::uint64_t> leaves() const;
  // Replaces the split whose child is that leaf by its other child. A tree
  // that is only that leaf stays. Whether a leaf was removed.
  bool remove_leaf(std::uint64_t group);
  // Replaces the first leaf with that id, depth first; whether there was one.
  bool replace_leaf(std::uint64_t group, Node node);
  // Lays the tree out over `area`, appending each group's rectangle and each
  // split's divider; `path` is the way from the root to this node and is the
  // same again on return.
  void rects(Rect area, GroupRects& groups, std::vector<Divider>& dividers,
             std::vector<bool>& path) const;

  // Leaves by id; splits by axis, children and ratios compared as floats, so
  // a ratio that is not a number never equals anything.
  friend bool operator==(const Node& a, const Node& b);

 private:
  explicit Node(std::uint64_t group) : group_(group) {}

  std::uint64_t group_ = 0;
  SplitAxis axis_ = SplitAxis::Row;
  float ratio_ = 0.5f;
  std::unique_ptr<Node> first_;
  std::unique_ptr<Node> second_;
};

}  // namespace vem::workbench::groups
