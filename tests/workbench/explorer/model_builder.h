#pragma once

// Small builders for explorer models in tests: entries by path, and listings
// applied the way the window applies them.

#include <string>
#include <vector>

#include "workbench/explorer/explorer.h"
#include "workbench/explorer/tree_path.h"

namespace vem::workbench::explorer::test {

inline DirEntry file(const std::string& path, bool ignored = false) {
  DirEntry entry;
  entry.name = std::string(last_component(path));
  entry.path = path;
  entry.kind = EntryKind::File;
  entry.ignored = ignored;
  return entry;
}

inline DirEntry folder(const std::string& path, bool ignored = false) {
  DirEntry entry = file(path, ignored);
  entry.kind = EntryKind::Directory;
  return entry;
}

inline DirEntry link_to_folder(const std::string& path) {
  DirEntry entry = folder(path);
  entry.symlink = true;
  return entry;
}

// Applies a listing and, as the window does, what follows it.
inline Effect list(Explorer& explorer, const std::string& dir, std::vector<DirEntry> entries) {
  explorer.pending.insert(dir);
  explorer.apply_listing(dir, std::move(entries));
  return explorer.after_listing(dir);
}

inline std::vector<std::string> row_paths(Explorer& explorer) {
  std::vector<std::string> out;
  for (const Row& row : explorer.visible_rows())
    out.push_back(row.path);
  return out;
}

inline std::vector<std::string> row_labels(Explorer& explorer) {
  std::vector<std::string> out;
  for (const Row& row : explorer.visible_rows())
    out.push_back(row.label());
  return out;
}

}  // namespace vem::workbench::explorer::test
