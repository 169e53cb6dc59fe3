// Expanding and collapsing folders, compact chains, the walk of Expand All,
// and forgetting a folder that vanished.

#include <algorithm>

#include "workbench/explorer/explorer.h"
#include "workbench/explorer/tree_path.h"

namespace vem::workbench::explorer {

Effect Explorer::toggle(const std::string& folder) {
  return set_expanded(folder, !expanded.contains(folder));
}

Effect Explorer::set_expanded(const std::string& folder, bool expand) {
  if (expand) {
    if (!expanded.insert(folder).second) return Effect::nothing();
    stale = true;
    if (listings.contains(folder)) return open_chain(folder);
    if (!pending.insert(folder).second) return Effect::nothing();
    return Effect::list({folder});
  }
  if (folder.empty() || expanded.erase(folder) == 0) return Effect::nothing();
  const bool any_inside = std::any_of(selected.begin(), selected.end(),
                                      [&](const auto& path) { return lies_inside(path, folder); });
  if (any_inside) {
    std::erase_if(selected, [&](const auto& path) { return lies_inside(path, folder); });
    selected.insert(folder);
  }
  if (focus && lies_inside(*focus, folder)) {
    focus = folder;
    anchor = folder;
  }
  stale = true;
  return Effect::nothing();
}

Effect Explorer::open_chain(const std::string& folder) {
  if (!compact_folders) return Effect::nothing();
  std::string path = folder;
  while (std::optional<DirEntry> child = only_folder(path)) {
    if (!expanded.insert(child->path).second) break;
    stale = true;
    if (listings.contains(child->path)) {
      path = child->path;
      continue;
    }
    if (pending.insert(child->path).second) return Effect::list({child->path});
    break;
  }
  return Effect::nothing();
}

Effect Explorer::expand_below(const std::string& path, const std::string& root) {
  if (!root.empty() && !at_or_inside(path, root)) return Effect::nothing();
  if (!expanded.contains(path)) return Effect::nothing();
  std::vector<std::string> children;
  if (const auto listing = listings.find(path); listing != listings.end()) {
    for (const DirEntry& child : listing->second) {
      if (child.kind == EntryKind::Directory && !child.symlink && !child.ignored &&
          shown_as(child, ignored_as(child, false))) {
        children.push_back(child.path);
      }
    }
  }
  Effect result;
  for (const std::string& child : children) {
    if (!expand_all_run || expand_all_run->budget == 0) break;
    --expand_all_run->budget;
    result = std::move(result).and_also(set_expanded(child, true));
    if (listings.contains(child)) result = std::move(result).and_also(expand_below(child, root));
  }
  return result;
}

void Explorer::collapse_all() {
  std::vector<std::string> paths;
  for (const std::string& path : expanded) {
    if (!path.empty()) paths.push_back(path);
  }
  std::sort(paths.begin(), paths.end(),
            [](const std::string& a, const std::string& b) { return depth_of(a) > depth_of(b); });
  for (const std::string& path : paths)
    set_expanded(path, false);
  expand_all_run.reset();
}

void Explorer::forget_subtree(const std::string& path) {
  const auto gone = [&path](const std::string& p) { return at_or_inside(p, path); };
  std::erase_if(listings, [&](const auto& item) { return gone(item.first); });
  std::erase_if(expanded, [&](const std::string& p) { return !p.empty() && gone(p); });
  std::erase_if(pending, gone);
  std::erase_if(selected, gone);
  if (anchor && gone(*anchor)) anchor.reset();
  if (focus && gone(*focus)) {
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash != 0) {
      focus = parent_dir(path);
    } else {
      focus.reset();
    }
    if (selected.empty() && focus) selected.insert(*focus);
  }
}

}  // namespace vem::workbench::explorer
