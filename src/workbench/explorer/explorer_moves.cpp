// Rewriting the model at once after the program itself renamed or moved
// entries, so the tree shows them at their new places in the same frame.

#include <algorithm>
#include <map>
#include <unordered_map>

#include "workbench/explorer/explorer.h"
#include "workbench/explorer/tree_path.h"

namespace vem::workbench::explorer {
namespace {

using Renames = std::unordered_map<std::string, std::string>;

// The path after the moves: the path itself when moved, else under its
// nearest moved ancestor; nothing when neither moved. The root never moves.
std::optional<std::string> rebase(const Renames& renames, const std::string& path) {
  if (path.empty()) return std::nullopt;
  if (const auto it = renames.find(path); it != renames.end()) return it->second;
  for (std::size_t slash = path.rfind('/'); slash != std::string::npos && slash > 0;
       slash = path.rfind('/', slash - 1)) {
    if (const auto it = renames.find(path.substr(0, slash)); it != renames.end()) {
      return it->second + path.substr(slash);
    }
  }
  return std::nullopt;
}

void rebase_set(const Renames& renames, std::unordered_set<std::string>& set) {
  std::unordered_set<std::string> out;
  for (const std::string& path : set)
    out.insert(rebase(renames, path).value_or(path));
  set = std::move(out);
}

void rebase_one(const Renames& renames, std::optional<std::string>& path) {
  if (!path) return;
  if (auto rebased = rebase(renames, *path)) path = std::move(*rebased);
}

}  // namespace

Effect Explorer::moved(std::span<const std::pair<std::string, std::string>> moves) {
  if (moves.empty()) return Effect::nothing();
  Renames renames;
  std::unordered_map<std::string, std::unordered_set<std::string>> by_old_parent;
  for (const auto& [from, to] : moves) {
    if (!from.empty()) renames[from] = to;
    by_old_parent[parent_dir(from)].insert(from);
  }

  std::unordered_map<std::string, DirEntry> stash;
  for (const auto& [folder, froms] : by_old_parent) {
    const auto listing = listings.find(folder);
    if (listing == listings.end()) continue;
    std::erase_if(listing->second, [&](DirEntry& entry) {
      if (!froms.contains(entry.path)) return false;
      stash[entry.path] = entry;
      return true;
    });
  }

  std::vector<std::pair<std::string, std::vector<DirEntry>>> carried;
  for (auto it = listings.begin(); it != listings.end();) {
    std::optional<std::string> key = rebase(renames, it->first);
    if (!key) {
      ++it;
      continue;
    }
    std::vector<DirEntry> entries = std::move(it->second);
    for (DirEntry& entry : entries) {
      if (auto path = rebase(renames, entry.path)) entry.path = std::move(*path);
    }
    carried.emplace_back(std::move(*key), std::move(entries));
    it = listings.erase(it);
  }
  for (auto& [key, entries] : carried)
    listings[key] = std::move(entries);

  std::map<std::string, std::vector<DirEntry>> arrivals;
  for (const auto& [from, to] : moves) {
    const auto it = stash.find(from);
    if (it == stash.end()) continue;
    DirEntry entry = std::move(it->second);
    stash.erase(it);
    entry.path = to;
    entry.name = std::string(last_component(to));
    arrivals[parent_dir(to)].push_back(std::move(entry));
  }
  const SortSettings settings = sort_settings();
  for (auto& [folder, arriving] : arrivals) {
    const auto listing = listings.find(folder);
    if (listing == listings.end()) continue;
    std::erase_if(listing->second, [&](const DirEntry& entry) {
      return std::any_of(arriving.begin(), arriving.end(),
                         [&](const DirEntry& a) { return a.path == entry.path; });
    });
    for (DirEntry& entry : arriving)
      listing->second.push_back(std::move(entry));
    sort_entries(listing->second, settings);
  }

  rebase_set(renames, expanded);
  rebase_set(renames, selected);
  rebase_set(renames, pending);
  rebase_one(renames, focus);
  rebase_one(renames, anchor);
  rebase_one(renames, reveal);

  std::vector<std::string> touched;
  const auto touch = [&touched](const std::string& folder) {
    if (std::find(touched.begin(), touched.end(), folder) == touched.end()) {
      touched.push_back(folder);
    }
  };
  for (const auto& [from, to] : moves) {
    touch(parent_dir(from));
    touch(parent_dir(to));
  }
  std::vector<std::string> below;
  for (const std::string& folder : expanded) {
    if (folder.empty()) continue;
    const bool under_a_move = std::any_of(moves.begin(), moves.end(), [&](const auto& move) {
      return !move.second.empty() && at_or_inside(folder, move.second);
    });
    if (under_a_move) below.push_back(folder);
  }
  std::sort(below.begin(), below.end());
  for (const std::string& folder : below)
    touch(folder);
  std::erase_if(touched, [this](const std::string& folder) {
    return !listings.contains(folder) && !expanded.contains(folder);
  });

  stale = true;
  if (touched.empty()) return Effect::nothing();
  for (const std::string& folder : touched)
    pending.insert(folder);
  return Effect::list(std::move(touched));
}

}  // namespace vem::workbench::explorer
