#pragma once

// Small functions on project paths: texts relative to the project root,
// components separated by "/", no leading or trailing "/", the empty text for
// the root. Byte comparisons, case matters, nothing on disk is looked at.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vem::core::fileops {

std::string join(std::string_view folder, std::string_view name);
std::string name_of(std::string_view path);
std::string parent_of(std::string_view path);
// The path equals the folder or lies below it; every path lies within the root.
bool is_within(std::string_view path, std::string_view folder);
// The path moved along with a renamed or moved entry: `now` for `old` itself,
// the rest joined to `now` for a path below `old`, nothing otherwise.
std::optional<std::string> rebase(std::string_view path, std::string_view old,
                                  std::string_view now);
// The text with every "/" at both ends removed.
std::string_view trim_slashes(std::string_view path);

// Takes out of a map keyed by project path every entry that moved along with
// `old`, each with its key rebased onto `now`, in the map's order.
template <typename Map>
std::vector<std::pair<std::string, typename Map::mapped_type>> take_rebased(Map& map,
                                                                            std::string_view old,
                                                                            std::string_view now) {
  std::vector<std::pair<std::string, typename Map::mapped_type>> moved;
  for (auto it = map.begin(); it != map.end();) {
    if (std::optional<std::string> path = rebase(it->first, old, now)) {
      moved.emplace_back(std::move(*path), std::move(it->second));
      it = map.erase(it);
    } else {
      ++it;
    }
  }
  return moved;
}

}  // namespace vem::core::fileops
