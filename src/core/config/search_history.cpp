#include "core/config/search_history.h"

#include <cerrno>

#include <unistd.h>

#include "core/config/config_store.h"
#include "core/config/file_names.h"

namespace vem::core::config {

bool SearchHistory::valid_query(std::string_view query) {
  return !query.empty() && query.size() <= kLongestQuery;
}

Status read_json(const json::Node& node, SearchHistory& out) {
  return read_project_lists(node, "SearchHistory", out.version, out.projects);
}

json::Value to_json(const SearchHistory& history) {
  return write_project_lists(history.version, history.projects);
}

SearchHistory ConfigStore::load_search_history() const {
  SearchHistory history = load<SearchHistory>(kSearchHistoryFile);
  history.version = 1;
  clean_project_lists(history.projects, SearchHistory::valid_query, SearchHistory::kMostQueries);
  return history;
}

Status ConfigStore::save_search_history(const SearchHistory& history) const {
  return save_private(kSearchHistoryFile, history);
}

Status ConfigStore::remove_search_history() const {
  if (::unlink(path_of(kSearchHistoryFile).c_str()) != 0 && errno != ENOENT) {
    return fail(CoreError::from_errno(errno));
  }
  return {};
}

}  // namespace vem::core::config
