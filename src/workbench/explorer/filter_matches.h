#pragma once

// The explorer's filter over the project's file catalogue: the files whose
// path contains the query (ignoring case), with the ancestor folders whose
// own name matches too.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/search/catalog.h"
#include "workbench/explorer/explorer.h"

namespace vem::workbench::explorer {

// At most this many matching files per request; one more sets `truncated`.
inline constexpr std::size_t kFilterCap = 2000;

// The text with white space trimmed at both ends.
std::string filter_query(std::string_view text);

// The matching files of the catalogue, taken under its read lock.
struct MatchingFiles {
  std::vector<std::string> files;  // in storage order
  bool truncated = false;
  bool partial = false;
};

// Walks the live entries of the catalogue in storage order (the caller holds
// its read lock); one substring test per entry on the stored lower-case path.
MatchingFiles collect_matching_files(const core::search::catalog::CatalogData& data,
                                     const std::string& query);

// The filter from the collected files, after the lock was released: each
// file preceded by its ancestor folders whose own name matches, once each.
ExplorerFilter filter_from_files(MatchingFiles collected, const std::string& query);

// Both steps at once, for a non-empty trimmed query.
ExplorerFilter filter_from_catalog(const core::search::catalog::CatalogData& data,
                                   const std::string& query);

}  // namespace vem::workbench::explorer
