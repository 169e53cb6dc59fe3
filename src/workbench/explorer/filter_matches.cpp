#include "workbench/explorer/filter_matches.h"

#include <unordered_set>

#include "core/unicode/case_mapping.h"
#include "core/unicode/trim.h"
#include "workbench/explorer/tree_path.h"

namespace vem::workbench::explorer {

std::string filter_query(std::string_view text) {
  return std::string(core::unicode::trim_white_space(text));
}

MatchingFiles collect_matching_files(const core::search::catalog::CatalogData& data,
                                     const std::string& query) {
  MatchingFiles out;
  const std::string lower = core::unicode::to_lower(query);
  for (const auto& entry : data.entries) {
    if (!entry.live) continue;
    const auto file = data.file(entry);
    if (file.lower.find(lower) == std::string_view::npos) continue;
    if (out.files.size() == kFilterCap) {
      out.truncated = true;
      break;
    }
    out.files.emplace_back(file.path);
  }
  out.partial = !data.done;
  return out;
}

ExplorerFilter filter_from_files(MatchingFiles collected, const std::string& query) {
  ExplorerFilter filter;
  filter.query = query;
  filter.truncated = collected.truncated;
  filter.partial = collected.partial;
  const std::string lower = core::unicode::to_lower(query);
  std::unordered_set<std::string> folders_added;
  for (std::string& path : collected.files) {
    for (std::string folder = parent_dir(path); !folder.empty(); folder = parent_dir(folder)) {
      if (folders_added.contains(folder)) continue;
      if (core::unicode::to_lower(last_component(folder)).find(lower) == std::string::npos) {
        continue;
      }
      folders_added.insert(folder);
      filter.matches.push_back({folder, true});
    }
    filter.matches.push_back({std::move(path), false});
  }
  return filter;
}

ExplorerFilter filter_from_catalog(const core::search::catalog::CatalogData& data,
                                   const std::string& query) {
  return filter_from_files(collect_matching_files(data, query), query);
}

}  // namespace vem::workbench::explorer
