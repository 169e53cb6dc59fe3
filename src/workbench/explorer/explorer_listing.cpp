// Applying folder listings, the continuation of Expand All, and the refresh
// that follows the file watcher.

#include <algorithm>
#include <unordered_set>

#include "workbench/explorer/explorer.h"
#include "workbench/explorer/tree_path.h"

namespace vem::workbench::explorer {
namespace {

bool names_ignore_rules(std::string_view name) {
  return name == ".git" || name == ".ignore" || name == ".gitignore";
}

}  // namespace

std::optional<std::string> Explorer::apply_listing(const std::string& folder,
                                                   ListingResult result) {
  pending.erase(folder);
  if (auto* error = std::get_if<std::string>(&result)) {
    stale = true;
    if (folder.empty()) return std::move(*error);
    // A folder that vanished or cannot be read leaves the tree silently.
    forget_subtree(folder);
    return std::nullopt;
  }
  auto& entries = std::get<std::vector<DirEntry>>(result);
  sort_entries(entries, sort_settings());
  std::unordered_set<std::string> present;
  for (const DirEntry& entry : entries)
    present.insert(entry.path);

  if (const auto old = listings.find(folder); old != listings.end()) {
    std::vector<std::string> vanished;
    for (const DirEntry& entry : old->second) {
      if (!present.contains(entry.path)) vanished.push_back(entry.path);
    }
    for (const std::string& path : vanished)
      forget_subtree(path);
  } else {
    const auto directly_here = [&folder](const std::string& path) {
      return !path.empty() && parent_dir(path) == folder;
    };
    const bool any = std::any_of(selected.begin(), selected.end(), directly_here);
    if (any) {
      std::erase_if(selected, [&](const std::string& path) {
        return directly_here(path) && !present.contains(path);
      });
      if (focus && directly_here(*focus) && !present.contains(*focus)) {
        // The first remaining path by text, so the choice does not depend on
        // the set's hashing.
        focus.reset();
        for (const std::string& path : selected) {
          if (!focus || path < *focus) focus = path;
        }
      }
      if (anchor && directly_here(*anchor) && !present.contains(*anchor)) anchor = focus;
    }
  }
  listings[folder] = std::move(entries);
  stale = true;
  return std::nullopt;
}

Effect Explorer::after_listing(const std::string& folder) {
  if (expanded.contains(folder)) {
    return open_chain(folder).and_also(continue_expand_all(folder));
  }
  return continue_expand_all(folder);
}

Effect Explorer::expand_all(const std::string& root) {
  expand_all_run = ExpandAll{root, kExpandAllBudget};
  Effect result = set_expanded(root, true);
  if (listings.contains(root)) {
    result = std::move(result).and_also(continue_expand_all(root));
  }
  return result;
}

Effect Explorer::continue_expand_all(const std::string& folder) {
  if (!expand_all_run) return Effect::nothing();
  const std::string root = expand_all_run->root;
  Effect result = expand_below(folder, root);
  const bool waiting = std::any_of(pending.begin(), pending.end(),
                                   [&root](const auto& path) { return at_or_inside(path, root); });
  if (!waiting || expand_all_run->budget == 0) expand_all_run.reset();
  return result;
}

void Explorer::note_changes(std::span<const std::string> paths, bool rescan,
                            std::span<const std::string> excluded, Instant now) {
  if (rescan) refresh_all = true;
  bool noted = false;
  for (const std::string& path : paths) {
    bool skip = false;
    std::size_t start = 0;
    while (start <= path.size() && !skip) {
      std::size_t end = path.find('/', start);
      if (end == std::string::npos) end = path.size();
      const std::string_view component(path.data() + start, end - start);
      skip = std::find(excluded.begin(), excluded.end(), component) != excluded.end();
      start = end + 1;
    }
    if (skip) continue;
    const std::string parent = parent_dir(path);
    if (names_ignore_rules(last_component(path))) {
      for (const auto& [folder, entries] : listings) {
        if (at_or_inside(folder, parent)) dirty.insert(folder);
      }
    }
    dirty.insert(parent);
    dirty.insert(path);
    noted = true;
  }
  if ((noted || refresh_all) && !changed_at) changed_at = now;
}

Refresh Explorer::due_refresh(Instant now) {
  if (!changed_at) return {};
  if (now < *changed_at + kRefreshDelay) return {{}, *changed_at + kRefreshDelay - now};
  changed_at.reset();
  std::vector<std::string> folders;
  if (refresh_all) {
    for (const auto& [folder, entries] : listings)
      folders.push_back(folder);
  } else {
    for (const std::string& folder : dirty) {
      if (listings.contains(folder)) folders.push_back(folder);
    }
  }
  dirty.clear();
  refresh_all = false;
  for (const std::string& folder : folders)
    pending.insert(folder);
  return {std::move(folders), std::nullopt};
}

std::vector<std::string> Explorer::relist_all() {
  std::vector<std::string> folders;
  for (const auto& [folder, entries] : listings) {
    folders.push_back(folder);
    pending.insert(folder);
  }
  return folders;
}

}  // namespace vem::workbench::explorer
