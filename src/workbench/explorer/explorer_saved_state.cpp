// The explorer's part of the saved project state, and revealing a path.

#include <algorithm>
#include <unordered_set>

#include "workbench/explorer/explorer.h"
#include "workbench/explorer/tree_path.h"

namespace vem::workbench::explorer {
namespace {

// A saved file may have been edited by hand: only plain relative paths are
// taken back.
bool safe_saved_path(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view component = path.substr(start, end - start);
    if (component.empty() || component == "." || component == "..") return false;
    start = end + 1;
  }
  return true;
}

std::vector<std::string> sorted(const std::unordered_set<std::string>& set, bool skip_root) {
  std::vector<std::string> out;
  out.reserve(set.size());
  for (const std::string& path : set) {
    if (!skip_root || !path.empty()) out.push_back(path);
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

std::vector<std::string> Explorer::expanded_dirs() const {
  return sorted(expanded, true);
}

std::vector<std::string> Explorer::selected_paths() const {
  return sorted(selected, false);
}

Effect Explorer::restore(std::span<const std::string> saved_expanded,
                         std::span<const std::string> saved_selected,
                         const std::optional<std::string>& saved_focus) {
  std::vector<std::string> folders;
  std::unordered_set<std::string> seen;
  for (const std::string& path : saved_expanded) {
    if (safe_saved_path(path) && seen.insert(path).second) folders.push_back(path);
  }
  std::stable_sort(folders.begin(), folders.end(), [](const std::string& a, const std::string& b) {
    return depth_of(a) < depth_of(b);
  });
  std::vector<std::string> to_list;
  for (const std::string& folder : folders) {
    if (!expanded.contains(parent_dir(folder))) continue;
    expanded.insert(folder);
    if (!listings.contains(folder) && pending.insert(folder).second) to_list.push_back(folder);
  }

  std::vector<std::string> kept;
  for (const std::string& path : saved_selected) {
    if (safe_saved_path(path)) kept.push_back(path);
  }
  if (!kept.empty()) {
    selected = std::unordered_set<std::string>(kept.begin(), kept.end());
    if (saved_focus && selected.contains(*saved_focus)) {
      focus = *saved_focus;
    } else {
      focus = kept.front();
    }
    anchor = focus;
  }
  stale = true;
  return to_list.empty() ? Effect::nothing() : Effect::list(std::move(to_list));
}

Effect Explorer::reveal_path(const std::string& path) {
  std::vector<std::string> ancestors;
  for (std::string at = parent_dir(path); !at.empty(); at = parent_dir(at)) {
    ancestors.push_back(at);
  }
  Effect result;
  for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
    result = std::move(result).and_also(set_expanded(*it, true));
  }
  select(path);
  reveal = path;
  return result;
}

std::optional<std::size_t> Explorer::take_reveal() {
  if (!reveal) return std::nullopt;
  if (stale) rebuild();
  if (const auto index = row_index(*reveal)) {
    reveal.reset();
    return index;
  }
  // Nothing on its way could still bring the row: the path does not exist
  // or an ancestor failed to list.
  if (dirty.empty() && pending.empty()) reveal.reset();
  return std::nullopt;
}

}  // namespace vem::workbench::explorer
