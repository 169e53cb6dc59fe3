#include "workbench/groups/group.h"

#include <algorithm>

namespace vem::workbench::groups {

std::size_t Group::pinned_count() const {
  std::size_t count = 0;
  while (count < tabs.size() && tabs[count].pinned)
    ++count;
  return count;
}

std::size_t Group::insert(Tab tab, std::size_t index) {
  const std::size_t pinned = pinned_count();
  const std::size_t at =
      tab.pinned ? std::min(pinned, index) : std::max(pinned, std::min(index, tabs.size()));
  tabs.insert(tabs.begin() + static_cast<std::ptrdiff_t>(at), std::move(tab));
  if (active && *active >= at) ++*active;
  return at;
}

Tab Group::take(std::size_t index) {
  Tab tab = std::move(tabs[index]);
  tabs.erase(tabs.begin() + static_cast<std::ptrdiff_t>(index));
  if (tabs.empty()) {
    active.reset();
  } else if (active) {
    if (*active > index) {
      --*active;
    } else if (*active == index) {
      *active = std::min(index, tabs.size() - 1);
    }
  }
  return tab;
}

std::optional<std::size_t> Group::index_of(std::uint64_t view) const {
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    if (tabs[i].view == view) return i;
  }
  return std::nullopt;
}

}  // namespace vem::workbench::groups
