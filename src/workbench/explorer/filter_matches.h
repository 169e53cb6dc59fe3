#pragma once

// The explorer's filter over the project's file catalogue: the files whose
// path contains the query (ignoring case), with the ancestor folders whose
// own name matches too.

#include <cstddef>
#include <optional>
#include <string_view>

#include "core/search/catalog.h"
#include "workbench/explorer/explorer.h"

namespace vem::workbench::explorer {

// At most this many matching files per request; one more sets `truncated`.
inline constexpr std::size_t kFilterCap = 2000;

// The text with white space trimmed at both ends.
std::string filter_query(std::string_view text);

// Walks the live entries of the catalogue in storage order (the caller holds
// its read lock) and builds the filter for a non-empty trimmed query.
ExplorerFilter filter_from_catalog(const core::search::catalog::CatalogData& data,
                                   const std::string& query);

}  // namespace vem::workbench::explorer
