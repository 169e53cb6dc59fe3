#pragma once

// The form shared by the histories kept per project ("run-history.json",
// "recent-files.json", "search-history.json"): a version and, per project key,
// a list of texts, most recent first. Histories clean what they read instead of
// refusing it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/error/core_error.h"
#include "core/json/value.h"

namespace vem::core::json {
class Node;
}

namespace vem::core::config {

// Project key to list; keys compare byte for byte.
using ProjectLists = std::map<std::string, std::vector<std::string>, std::less<>>;

// Reads {"version": ..., "projects": {...}} as the record `name`; a missing key
// keeps what `version` and `projects` hold.
Status read_project_lists(const json::Node& node, std::string_view name, std::uint32_t& version,
                          ProjectLists& projects);
json::Value write_project_lists(std::uint32_t version, const ProjectLists& projects);

// Keeps in each list, in order, the entries that pass `keep` and are not equal
// to one kept before, at most `limit` of them; drops projects left empty.
void clean_project_lists(ProjectLists& projects, const std::function<bool(std::string_view)>& keep,
                         std::size_t limit);

// Removes every entry equal to `entry`, puts it first and cuts the list to `limit`.
void put_first(std::vector<std::string>& list, std::string_view entry, std::size_t limit);

// The project's list, or an empty one.
std::vector<std::string> list_of(const ProjectLists& projects, std::string_view project);

}  // namespace vem::core::config
