// Visible rows: ignored state, visibility, compact chains and filter mode.

#include <algorithm>
#include <map>

#include "workbench/explorer/explorer.h"
#include "workbench/explorer/tree_path.h"

namespace vem::workbench::explorer {

Explorer::Explorer() {
  expanded.insert(std::string());
  pending.insert(std::string());
}

std::string Row::label() const {
  if (!compact_from) return name;
  const std::size_t slash = compact_from->rfind('/');
  if (slash == std::string::npos || slash == 0) return path;
  const std::string_view prefix(compact_from->data(), slash);
  if (path.size() > prefix.size() && path.starts_with(prefix) && path[prefix.size()] == '/') {
    return path.substr(prefix.size() + 1);
  }
  return path;
}

bool Explorer::ignored_as(const DirEntry& entry, bool inherited) const {
  if (!inherited && !entry.ignored) return false;
  if (entry.kind == EntryKind::Directory || tracked_ignored.empty()) return true;
  // A file git tracks counts as not ignored whatever the rules say.
  return !tracked_ignored.contains(entry.path);
}

bool Explorer::shown_as(const DirEntry& entry, bool ignored) const {
  if (!show_hidden && entry.name.starts_with('.')) return false;
  if (!ignored || show_ignored) return true;
  if (tracked_ignored.empty()) return false;
  return tracked_ignored.contains(entry.path);
}

std::optional<DirEntry> Explorer::only_folder(const std::string& folder) const {
  if (!expanded.contains(folder)) return std::nullopt;
  const auto listing = listings.find(folder);
  if (listing == listings.end()) return std::nullopt;
  const DirEntry* only = nullptr;
  for (const DirEntry& entry : listing->second) {
    if (!shown_as(entry, ignored_as(entry, false))) continue;
    if (only != nullptr) return std::nullopt;
    only = &entry;
  }
  if (only == nullptr || only->kind != EntryKind::Directory || only->symlink || only->ignored) {
    return std::nullopt;
  }
  return *only;
}

const std::vector<Row>& Explorer::visible_rows() {
  if (stale) rebuild();
  return rows;
}

void Explorer::rebuild() {
  if (filter) {
    rebuild_filtered();
  } else {
    rebuild_tree();
  }
  stale = false;
}

void Explorer::rebuild_tree() {
  std::vector<Row> built;
  built.reserve(rows.size());
  struct Frame {
    std::string folder;
    std::size_t depth = 0;
    std::size_t next = 0;
    bool inherited = false;
  };
  std::vector<Frame> stack;
  if (!listings.empty()) stack.push_back({std::string(), 0, 0, false});
  while (!stack.empty()) {
    Frame& top = stack.back();
    const auto listing = listings.find(top.folder);
    if (listing == listings.end() || top.next >= listing->second.size()) {
      stack.pop_back();
      continue;
    }
    const DirEntry* entry = &listing->second[top.next++];
    const std::size_t depth = top.depth;
    bool ignored = ignored_as(*entry, top.inherited);
    if (!shown_as(*entry, ignored)) continue;
    if (entry->kind == EntryKind::Directory && compact_folders) {
      std::optional<DirEntry> deepest;
      std::string at = entry->path;
      while (std::optional<DirEntry> next = only_folder(at)) {
        ignored = ignored_as(*next, ignored);
        at = next->path;
        deepest = std::move(next);
      }
      if (deepest) {
        Row row{deepest->name, deepest->path, deepest->symlink,
                ignored,       deepest->kind, entry->path,
                depth,         false,         false};
        row.expanded = expanded.contains(row.path);
        row.loading = row.expanded && !listings.contains(row.path);
        const bool push = row.expanded;
        const std::string path = row.path;
        built.push_back(std::move(row));
        if (push) stack.push_back({path, depth + 1, 0, ignored});
        continue;
      }
    }
    Row row{entry->name,  entry->path, entry->symlink, ignored, entry->kind,
            std::nullopt, depth,       false,          false};
    row.expanded = entry->kind == EntryKind::Directory && expanded.contains(row.path);
    row.loading = row.expanded && !listings.contains(row.path);
    const bool push = row.expanded;
    const std::string path = row.path;
    built.push_back(std::move(row));
    // `top` and `entry` may dangle after this push; nothing reads them again.
    if (push) stack.push_back({path, depth + 1, 0, ignored});
  }
  rows = std::move(built);
}

void Explorer::rebuild_filtered() {
  std::map<std::string, bool> members;  // path -> folder
  for (const FilterMatch& match : filter->matches) {
    if (match.path.empty()) continue;
    members[match.path] = match.is_folder;
    std::string ancestor = parent_dir(match.path);
    while (!ancestor.empty() && members.emplace(ancestor, true).second) {
      ancestor = parent_dir(ancestor);
    }
  }
  std::unordered_map<std::string, std::vector<DirEntry>> groups;
  for (const auto& [path, folder] : members) {
    DirEntry entry;
    entry.name = std::string(last_component(path));
    entry.path = path;
    entry.kind = folder ? EntryKind::Directory : EntryKind::File;
    groups[parent_dir(path)].push_back(std::move(entry));
  }
  const SortSettings settings = sort_settings();
  for (auto& [parent, group] : groups)
    sort_entries(group, settings);

  std::vector<Row> built;
  struct Frame {
    const std::vector<DirEntry>* group;
    std::size_t depth;
    std::size_t next;
  };
  std::vector<Frame> stack;
  if (const auto root = groups.find(std::string()); root != groups.end()) {
    stack.push_back({&root->second, 0, 0});
  }
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next >= top.group->size()) {
      stack.pop_back();
      continue;
    }
    const DirEntry& entry = (*top.group)[top.next++];
    const std::size_t depth = top.depth;
    const auto children =
        entry.kind == EntryKind::Directory ? groups.find(entry.path) : groups.end();
    const bool has_children = children != groups.end();
    built.push_back(Row{entry.name, entry.path, false, false, entry.kind, std::nullopt, depth,
                        has_children, false});
    if (has_children) stack.push_back({&children->second, depth + 1, 0});
  }
  rows = std::move(built);
}

void Explorer::set_filter(std::optional<ExplorerFilter> next) {
  if (filter == next) return;
  filter = std::move(next);
  stale = true;
}

void Explorer::set_tracked_ignored(std::span<const std::string> paths) {
  std::unordered_set<std::string> set;
  for (const std::string& path : paths) {
    if (path.empty()) continue;
    set.insert(path);
    std::string ancestor = parent_dir(path);
    while (!ancestor.empty() && set.insert(ancestor).second)
      ancestor = parent_dir(ancestor);
  }
  if (set == tracked_ignored) return;
  tracked_ignored = std::move(set);
  stale = true;
}

bool Explorer::in_ignored_folder(const std::string& path) const {
  std::string current = path;
  while (!current.empty()) {
    const std::string parent = parent_dir(current);
    if (const auto listing = listings.find(parent); listing != listings.end()) {
      for (const DirEntry& entry : listing->second) {
        if (entry.path == current) {
          if (entry.ignored) return true;
          break;
        }
      }
    }
    if (parent.empty()) return false;
    current = parent;
  }
  return false;
}

void Explorer::set_sort(bool first, bool natural, bool sensitive) {
  if (first == folders_first && natural == natural_sort && sensitive == case_sensitive) return;
  folders_first = first;
  natural_sort = natural;
  case_sensitive = sensitive;
  const SortSettings settings = sort_settings();
  for (auto& [folder, entries] : listings)
    sort_entries(entries, settings);
  stale = true;
}

void Explorer::set_view(bool hidden, bool ignored, bool compact) {
  if (hidden == show_hidden && ignored == show_ignored && compact == compact_folders) return;
  show_hidden = hidden;
  show_ignored = ignored;
  compact_folders = compact;
  stale = true;
}

std::optional<std::size_t> Explorer::row_index(const std::string& path) const {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].path == path) return i;
  }
  return std::nullopt;
}

}  // namespace vem::workbench::explorer
