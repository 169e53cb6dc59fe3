#include "core/config/recent_files.h"

#include "core/config/config_store.h"
#include "core/config/file_names.h"
#include "core/config/text_rules.h"

namespace vem::core::config {

bool RecentFiles::valid_path(std::string_view path) {
  if (path.empty() || path.size() > kLongestPath || path.front() == '/') return false;
  if (has_control_character(path)) return false;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = path.find('/', start);
    const std::string_view part = path.substr(start, slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

bool RecentFiles::record(std::string_view project, std::string_view path) {
  if (!valid_path(path)) return false;
  std::vector<std::string>& paths = projects[std::string(project)];
  if (!paths.empty() && paths.front() == path) return false;
  put_first(paths, path, kMostPaths);
  return true;
}

std::vector<std::string> RecentFiles::recent(std::string_view project) const {
  return list_of(projects, project);
}

Status read_json(const json::Node& node, RecentFiles& out) {
  return read_project_lists(node, "RecentFiles", out.version, out.projects);
}

json::Value to_json(const RecentFiles& files) {
  return write_project_lists(files.version, files.projects);
}

RecentFiles ConfigStore::load_recent_files() const {
  RecentFiles files = load<RecentFiles>(kRecentFilesFile);
  files.version = 1;
  clean_project_lists(files.projects, RecentFiles::valid_path, RecentFiles::kMostPaths);
  return files;
}

Status ConfigStore::save_recent_files(const RecentFiles& files) const {
  return save_private(kRecentFilesFile, files);
}

}  // namespace vem::core::config
