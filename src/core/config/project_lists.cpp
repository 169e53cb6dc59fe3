#include "core/config/project_lists.h"

#include <algorithm>
#include <unordered_set>

#include "core/json/read.h"

namespace vem::core::config {

Status read_project_lists(const json::Node& node, std::string_view name, std::uint32_t& version,
                          ProjectLists& projects) {
  json::Record record(node, name);
  record.field("version", version).field("projects", projects);
  return record.finish();
}

json::Value write_project_lists(std::uint32_t version, const ProjectLists& projects) {
  json::Object object;
  object.add("version", version);
  object.add("projects", projects);
  return object;
}

void clean_project_lists(ProjectLists& projects, const std::function<bool(std::string_view)>& keep,
                         std::size_t limit) {
  for (auto it = projects.begin(); it != projects.end();) {
    std::vector<std::string> kept;
    std::unordered_set<std::string_view> seen;
    for (const std::string& entry : it->second) {
      if (kept.size() == limit) break;
      if (!keep(entry) || !seen.insert(entry).second) continue;
      kept.push_back(entry);
    }
    if (kept.empty()) {
      it = projects.erase(it);
    } else {
      it->second = std::move(kept);
      ++it;
    }
  }
}

void put_first(std::vector<std::string>& list, std::string_view entry, std::size_t limit) {
  std::erase(list, entry);
  list.insert(list.begin(), std::string(entry));
  if (list.size() > limit) list.resize(limit);
}

std::vector<std::string> list_of(const ProjectLists& projects, std::string_view project) {
  const auto it = projects.find(project);
  return it == projects.end() ? std::vector<std::string>{} : it->second;
}

}  // namespace vem::core::config
