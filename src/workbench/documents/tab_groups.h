#pragma once

// What the documents collection needs of the window's editor groups: the
// groups with their tabs and view ids, the active group and tab. The editor
// groups feature implements this interface; the collection only reads tabs,
// opens, activates and removes them, and starts the groups afresh.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vem::workbench::documents {

using GroupId = std::uint64_t;
using ViewId = std::uint64_t;

enum class TabKind : std::uint8_t { Document, Large, Image, Git, GitHub, Tasks };

// Kinds whose tabs show a file; tabs of other kinds are one of a kind.
constexpr bool has_path(TabKind kind) {
  return kind == TabKind::Document || kind == TabKind::Large || kind == TabKind::Image;
}

// One tab as the collection sees it.
struct TabRef {
  ViewId view = 0;
  TabKind kind = TabKind::Document;
  std::string path;  // project-relative; empty for kinds without a path
  GroupId group = 0;

  friend bool operator==(const TabRef&, const TabRef&) = default;
};

class TabGroups {
 public:
  virtual ~TabGroups() = default;

  // There is always at least one group, so always an active one.
  virtual GroupId active_group() const = 0;
  // The active tab of the active group, when it has one.
  virtual std::optional<TabRef> active_tab() const = 0;
  // The group ids in storage order.
  virtual std::vector<GroupId> group_ids() const = 0;
  // The tabs of a group in display order; none for an unknown group.
  virtual std::vector<TabRef> tabs(GroupId group) const = 0;
  // The tab that holds the view.
  virtual std::optional<TabRef> tab_of(ViewId view) const = 0;
  // The views of the tabs that show (kind, path): kinds with a path match on
  // both, the others on the kind alone; groups in storage order.
  virtual std::vector<ViewId> views_of(TabKind kind, const std::string& path) const = 0;

  // Opens a new tab with a fresh view id in the group and makes it active.
  virtual ViewId open(GroupId group, TabKind kind, const std::string& path) = 0;
  // Makes the tab that holds the view the active tab of its group and that
  // group the active group; a maximized other group stops being maximized.
  // False when no tab holds the view.
  virtual bool activate(ViewId view) = 0;
  // Takes the tab out (remembered for reopening, an emptied group dropped);
  // the tab it was, or none.
  virtual std::optional<TabRef> remove(ViewId view) = 0;
  // A fresh set: one empty group with id 1, active, as the only leaf of the
  // split tree; the next group id 2; no closed tabs, no maximized group.
  virtual void reset() = 0;
};

}  // namespace vem::workbench::documents
