#include "core/config/run_history.h"

#include <algorithm>

#include "core/config/config_store.h"
#include "core/config/file_names.h"
#include "core/config/text_rules.h"
#include "core/unicode/trim.h"

namespace vem::core::config {

bool RunHistory::valid_line(std::string_view line) {
  return !line.empty() && line.size() <= kLongestLine && unicode::trim_white_space(line) == line &&
         !has_control_character(line);
}

void RunHistory::record(std::string_view project, std::string_view line) {
  const std::string_view trimmed = unicode::trim_white_space(line);
  if (!valid_line(trimmed)) return;
  put_first(projects[std::string(project)], trimmed, kMostLines);
}

bool RunHistory::forget(std::string_view project, std::string_view line) {
  const auto it = projects.find(project);
  if (it == projects.end()) return false;
  std::vector<std::string>& lines = it->second;
  if (lines.empty()) {
    projects.erase(it);
    return false;
  }
  if (std::erase(lines, line) == 0) return false;
  if (lines.empty()) projects.erase(it);
  return true;
}

std::vector<std::string> RunHistory::recent(std::string_view project) const {
  return list_of(projects, project);
}

Status read_json(const json::Node& node, RunHistory& out) {
  return read_project_lists(node, "RunHistory", out.version, out.projects);
}

json::Value to_json(const RunHistory& history) {
  return write_project_lists(history.version, history.projects);
}

RunHistory ConfigStore::load_run_history() const {
  RunHistory history = load<RunHistory>(kRunHistoryFile);
  history.version = 1;
  clean_project_lists(history.projects, RunHistory::valid_line, RunHistory::kMostLines);
  return history;
}

Result<std::size_t> ConfigStore::clear_runs(std::string_view project) const {
  RunHistory history = load_run_history();
  const auto it = history.projects.find(project);
  if (it == history.projects.end()) return 0;
  const std::size_t removed = it->second.size();
  history.projects.erase(it);
  if (Status saved = save_private(kRunHistoryFile, history); !saved) {
    return fail(std::move(saved.error()));
  }
  return removed;
}

Result<bool> ConfigStore::forget_run(std::string_view project, std::string_view line) const {
  RunHistory history = load_run_history();
  if (!history.forget(project, line)) return false;
  if (Status saved = save_private(kRunHistoryFile, history); !saved) {
    return fail(std::move(saved.error()));
  }
  return true;
}

}  // namespace vem::core::config
