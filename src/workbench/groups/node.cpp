#include "workbench/groups/node.h"

#include <algorithm>
#include <cmath>

namespace vem::workbench::groups {

Node Node::split(SplitAxis axis, float ratio, Node first, Node second) {
  Node node(0);
  node.axis_ = axis;
  node.ratio_ = ratio;
  node.first_ = std::make_unique<Node>(std::move(first));
  node.second_ = std::make_unique<Node>(std::move(second));
  return node;
}

Node::Node(const Node& other)
    : group_(other.group_),
      axis_(other.axis_),
      ratio_(other.ratio_),
      first_(other.first_ ? std::make_unique<Node>(*other.first_) : nullptr),
      second_(other.second_ ? std::make_unique<Node>(*other.second_) : nullptr) {}

Node& Node::operator=(const Node& other) {
  if (this != &other) *this = Node(other);
  return *this;
}

Node::~Node() = default;

std::vector<std::uint64_t> Node::leaves() const {
  std::vector<std::uint64_t> out;
  std::vector<const Node*> stack{this};
  while (!stack.empty()) {
    const Node* node = stack.back();
    stack.pop_back();
    if (node->is_leaf()) {
      out.push_back(node->group_);
    } else {
      stack.push_back(node->second_.get());
      stack.push_back(node->first_.get());
    }
  }
  return out;
}

bool Node::remove_leaf(std::uint64_t group) {
  if (is_leaf()) return false;
  if (first_->is_leaf() && first_->group_ == group) {
    // Moving the child out first keeps it alive while this node is replaced.
    Node kept = std::move(*second_);
    *this = std::move(kept);
    return true;
  }
  if (second_->is_leaf() && second_->group_ == group) {
    Node kept = std::move(*first_);
    *this = std::move(kept);
    return true;
  }
  return first_->remove_leaf(group) || second_->remove_leaf(group);
}

bool Node::replace_leaf(std::uint64_t group, Node node) {
  if (is_leaf()) {
    if (group_ != group) return false;
    *this = std::move(node);
    return true;
  }
  if (first_->replace_leaf(group, node)) return true;
  return second_->replace_leaf(group, std::move(node));
}

void Node::rects(Rect area, GroupRects& groups, std::vector<Divider>& dividers,
                 std::vector<bool>& path) const {
  if (is_leaf()) {
    groups.emplace_back(group_, area);
    return;
  }
  const bool row = axis_ == SplitAxis::Row;
  const float extent = row ? area.width : area.height;
  const float minimum = row ? kMinRowChild : kMinColumnChild;
  const float room = std::max(extent - kDividerThickness, 0.0f);
  float first = 0;
  if (room >= 2 * minimum) {
    const float ratio = std::isfinite(ratio_) ? ratio_ : 0.5f;
    first = std::clamp(std::round(ratio * room), minimum, room - minimum);
  } else {
    first = std::round(room / 2);
  }
  const float second = room - first;
  Rect first_area = area;
  Rect strip = area;
  Rect second_area = area;
  if (row) {
    first_area.width = first;
    strip.x = area.x + first;
    strip.width = kDividerThickness;
    second_area.x = area.x + first + kDividerThickness;
    second_area.width = second;
  } else {
    first_area.height = first;
    strip.y = area.y + first;
    strip.height = kDividerThickness;
    second_area.y = area.y + first + kDividerThickness;
    second_area.height = second;
  }
  dividers.push_back(Divider{path, strip, area, axis_});
  path.push_back(false);
  first_->rects(first_area, groups, dividers, path);
  path.back() = true;
  second_->rects(second_area, groups, dividers, path);
  path.pop_back();
}

bool operator==(const Node& a, const Node& b) {
  if (a.is_leaf() || b.is_leaf()) return a.is_leaf() && b.is_leaf() && a.group_ == b.group_;
  return a.ratio_ == b.ratio_ && a.axis_ == b.axis_ && *a.first_ == *b.first_ &&
         *a.second_ == *b.second_;
}

}  // namespace vem::workbench::groups
