#pragma once

// The order of the entries inside a folder of the explorer, chosen by three
// settings: folders first, natural order of digit runs, letter case.

#include <compare>
#include <string_view>
#include <vector>

#include "core/workspace/dir_entry.h"

namespace vem::workbench::explorer {

struct SortSettings {
  bool folders_first = true;    // explorerFoldersFirst
  bool natural = true;          // explorerNaturalSort
  bool case_sensitive = false;  // explorerCaseSensitiveSort

  friend bool operator==(const SortSettings&, const SortSettings&) = default;
};

// The order of two names. Only identical names compare equal: names that
// differ only in case or in leading zeros are ordered by their bytes.
std::strong_ordering compare_names(std::string_view a, std::string_view b,
                                   const SortSettings& settings);

// Entry order: with folders first, a folder (kind Directory, so a link to a
// folder too) before anything else; otherwise by name.
std::strong_ordering compare_entries(const core::workspace::DirEntry& a,
                                     const core::workspace::DirEntry& b,
                                     const SortSettings& settings);

// Sorts a listing in place, stable.
void sort_entries(std::vector<core::workspace::DirEntry>& entries, const SortSettings& settings);

}  // namespace vem::workbench::explorer
