#include "workbench/session/persist/editor_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

namespace vem::workbench::session::persist {

namespace pj = core::project;
using groups::EditorGroups;
using groups::Node;

pj::SplitState split_of(const Node& node, const std::map<std::uint64_t, std::uint64_t>& index_of) {
  if (node.is_leaf()) {
    const auto found = index_of.find(node.group());
    return pj::SplitState{pj::SplitState::Group{found == index_of.end() ? 0 : found->second}};
  }
  return pj::SplitState{pj::SplitState::Split(node.axis(), node.ratio(),
                                              split_of(node.first(), index_of),
                                              split_of(node.second(), index_of))};
}

std::optional<Node> node_of(const pj::SplitState& state, std::size_t depth,
                            std::vector<std::uint64_t>& indices) {
  if (depth > kDeepestSplit) return std::nullopt;
  if (const auto* group = std::get_if<pj::SplitState::Group>(&state.node)) {
    if (group->index == std::numeric_limits<std::uint64_t>::max()) return std::nullopt;
    indices.push_back(group->index);
    return Node::leaf(group->index + 1);
  }
  const auto& split = std::get<pj::SplitState::Split>(state.node);
  if (!split.first || !split.second) return std::nullopt;
  const float ratio = std::isfinite(split.ratio) ? std::clamp(split.ratio, 0.05f, 0.95f) : 0.5f;
  std::optional<Node> first = node_of(*split.first, depth + 1, indices);
  if (!first) return std::nullopt;
  std::optional<Node> second = node_of(*split.second, depth + 1, indices);
  if (!second) return std::nullopt;
  return Node::split(split.axis, ratio, std::move(*first), std::move(*second));
}

std::optional<pj::EditorLayoutState> layout_of(const EditorGroups& groups,
                                               const DescribeView& describe) {
  const std::vector<std::uint64_t> leaves = groups.tree().leaves();
  std::map<std::uint64_t, std::uint64_t> index_of;
  pj::EditorLayoutState layout;
  bool wrote = false;
  for (std::size_t i = 0; i < leaves.size(); ++i) {
    index_of.emplace(leaves[i], i);
    pj::GroupState saved;
    if (const groups::Group* group = groups.group(leaves[i])) {
      for (std::size_t t = 0; t < group->tabs.size(); ++t) {
        const groups::Tab& tab = group->tabs[t];
        if (!tab.kind.has_path()) continue;
        std::optional<pj::ViewState> view;
        if (tab.kind.type == groups::TabKind::Type::Document) {
          view = describe(tab);
          if (view) {
            view->path = tab.kind.path;
            view->pinned = tab.pinned;
          }
        } else {
          view.emplace();
          view->path = tab.kind.path;
          view->pinned = tab.pinned;
        }
        if (!view) continue;
        if (group->active == t) saved.active = saved.tabs.size();
        saved.tabs.push_back(std::move(*view));
      }
    }
    wrote = wrote || !saved.tabs.empty();
    layout.groups.push_back(std::move(saved));
  }
  if (!wrote) return std::nullopt;
  layout.split = split_of(groups.tree(), index_of);
  const auto active = index_of.find(groups.active_group_id());
  layout.active_group = active == index_of.end() ? 0 : active->second;
  return layout;
}

std::optional<EditorGroups> groups_of(const pj::EditorLayoutState& layout,
                                      const KindOfView& kind_of) {
  const std::size_t count = layout.groups.size();
  std::vector<std::uint64_t> indices;
  std::optional<Node> tree = node_of(layout.split, 0, indices);
  std::vector<std::uint64_t> sorted = indices;
  std::sort(sorted.begin(), sorted.end());
  const bool distinct = std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
  if (!tree || !distinct || indices.size() != count) {
    tree = Node::leaf(1);
    indices.clear();
    for (std::size_t i = 0; i < count; ++i)
      indices.push_back(i);
  }
  std::vector<groups::SavedGroup> saved;
  for (std::uint64_t index : indices) {
    if (index >= count) return std::nullopt;
    const pj::GroupState& group = layout.groups[index];
    // Pinned tabs first; the active index follows the saved active tab
    // through the tabs dropped and the reordering.
    groups::SavedGroup out;
    std::optional<std::size_t> active;
    for (int pass = 0; pass < 2; ++pass) {
      for (std::size_t t = 0; t < group.tabs.size(); ++t) {
        const pj::ViewState& view = group.tabs[t];
        if (view.pinned != (pass == 0)) continue;
        std::optional<groups::TabKind> kind = kind_of(view);
        if (!kind) continue;
        if (group.active == t) active = out.tabs.size();
        out.tabs.emplace_back(std::move(*kind), view.pinned);
      }
    }
    out.active = active;
    saved.push_back(std::move(out));
  }
  const auto active = std::find(indices.begin(), indices.end(), layout.active_group);
  const std::size_t active_index =
      active == indices.end() ? 0 : static_cast<std::size_t>(active - indices.begin());
  EditorGroups live = EditorGroups::from_saved(*tree, saved, active_index);
  live.prune_empty();
  return live;
}

}  // namespace vem::workbench::session::persist
