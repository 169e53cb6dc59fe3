#include "workbench/session/recent_lists.h"

#include <algorithm>

#include "core/config/project_lists.h"
#include "core/config/recent_files.h"
#include "core/config/search_history.h"

namespace vem::workbench::session {

namespace cfg = core::config;

bool note_recent_file(std::vector<std::string>& list, std::string_view path) {
  if (!list.empty() && list.front() == path) return false;
  cfg::put_first(list, path, cfg::RecentFiles::kMostPaths);
  return true;
}

bool forget_recent_file(std::vector<std::string>& list, std::string_view path) {
  return std::erase(list, path) > 0;
}

core::Status write_recent_files(const cfg::ConfigStore& config, std::string_view project,
                                const std::vector<std::string>& list) {
  cfg::RecentFiles stored = config.load_recent_files();
  if (const auto entry = stored.projects.find(project); entry != stored.projects.end()) {
    stored.projects.erase(entry);
  }
  // Each recorded path goes to the front, so recording from the last to the
  // first leaves the window's order.
  for (auto path = list.rbegin(); path != list.rend(); ++path)
    stored.record(project, *path);
  return config.save_recent_files(stored);
}

core::Status write_search_history(const cfg::ConfigStore& config, std::string_view project,
                                  const std::vector<std::string>& queries) {
  cfg::SearchHistory stored = config.load_search_history();
  stored.projects.insert_or_assign(std::string(project), queries);
  return config.save_search_history(stored);
}

}  // namespace vem::workbench::session
