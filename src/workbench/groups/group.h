#pragma once

// One editor group: a row of tabs, the pinned ones first, and which of them
// is shown.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "workbench/groups/tab_kind.h"

namespace vem::workbench::groups {

struct Tab {
  TabKind kind;
  std::uint64_t view = 0;
  bool pinned = false;

  friend bool operator==(const Tab&, const Tab&) = default;
};

struct Group {
  std::uint64_t id = 0;
  std::vector<Tab> tabs;              // display order, pinned run first
  std::optional<std::size_t> active;  // index into tabs; none for a group without tabs

  // Inserts at `index`, kept out of the pinned run for an unpinned tab and
  // behind it for a pinned one, and never past the end; the active tab stays
  // the same tab. The index where the tab went.
  std::size_t insert(Tab tab, std::size_t index);
  // The number of pinned tabs at the start.
  std::size_t pinned_count() const;
  // Takes the tab at `index` out; the active index follows the tab that was
  // active, or falls on the tab that moved into the place (or the new last
  // tab) when the taken tab was active.
  Tab take(std::size_t index);
  // The index of the tab with this view id.
  std::optional<std::size_t> index_of(std::uint64_t view) const;

  friend bool operator==(const Group&, const Group&) = default;
};

}  // namespace vem::workbench::groups
