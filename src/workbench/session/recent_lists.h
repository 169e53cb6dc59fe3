#pragma once

// The window's side of the per-project lists kept in the configuration
// directory: the recent files (most recent first) and the search query
// history. The window changes its own copy on the UI thread; the write
// functions run on its IO worker, read the file as it is now and change only
// this project's entry, since other windows and processes write the same
// files.

#include <string>
#include <string_view>
#include <vector>

#include "core/config/config_store.h"
#include "core/error/core_error.h"

namespace vem::workbench::session {

// Puts the path first unless it heads the list already, without repeating it,
// and keeps the newest RecentFiles::kMostPaths. Whether the list changed.
bool note_recent_file(std::vector<std::string>& list, std::string_view path);
// Removes every occurrence of the path; whether there was one.
bool forget_recent_file(std::vector<std::string>& list, std::string_view path);

// Rewrites the project's entry of "recent-files.json" with the window's list,
// keeping its order; paths that are not plain relative paths are left out,
// and an empty list removes the entry. The other projects' entries stay.
core::Status write_recent_files(const core::config::ConfigStore& config, std::string_view project,
                                const std::vector<std::string>& list);
// Sets the project's entry of "search-history.json" to the window's queries
// (an empty list too). The other projects' entries stay.
core::Status write_search_history(const core::config::ConfigStore& config, std::string_view project,
                                  const std::vector<std::string>& queries);

}  // namespace vem::workbench::session
