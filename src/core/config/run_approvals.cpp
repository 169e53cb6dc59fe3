#include "core/config/run_approvals.h"

#include <algorithm>

#include "core/config/config_store.h"
#include "core/config/file_names.h"
#include "core/json/fields.h"

namespace vem::core::config {

bool RunApprovals::approved(std::string_view key, std::string_view id,
                            std::string_view digest) const {
  const auto group = projects.find(key);
  if (group == projects.end()) return false;
  const auto entry = group->second.find(id);
  return entry != group->second.end() && entry->second == digest;
}

void RunApprovals::approve(std::string_view key, std::string_view id, std::string_view digest,
                           const StillExists& still_exists) {
  auto group = projects.find(key);
  if (group == projects.end()) group = projects.emplace(std::string(key), Digests{}).first;
  Digests& digests = group->second;
  if (digests.size() >= kMostIdsPerKey && !digests.contains(id)) {
    std::erase_if(digests,
                  [&still_exists](const auto& entry) { return !still_exists(entry.first); });
    while (digests.size() >= kMostIdsPerKey)
      digests.erase(digests.begin());
  }
  digests.insert_or_assign(std::string(id), std::string(digest));
}

template <json::RecordOf<RunApprovals> Self, typename Visit>
void fields(Self& self, Visit&& visit) {
  visit("projects", self.projects);
}

template <json::RecordOf<TrustedProjects> Self, typename Visit>
void fields(Self& self, Visit&& visit) {
  visit("languageTools", self.language_tools);
}

Status read_json(const json::Node& node, RunApprovals& out) {
  return json::read_fields(node, out, "RunApprovals");
}

json::Value to_json(const RunApprovals& approvals) {
  return json::write_fields(approvals);
}

Status read_json(const json::Node& node, TrustedProjects& out) {
  return json::read_fields(node, out, "TrustedProjects");
}

json::Value to_json(const TrustedProjects& trusted) {
  return json::write_fields(trusted);
}

RunApprovals ConfigStore::load_run_approvals() const {
  return load<RunApprovals>(kRunApprovalsFile);
}

Status ConfigStore::approve_runs(std::string_view key,
                                 std::span<const std::pair<std::string, std::string>> pairs,
                                 const StillExists& still_exists) const {
  RunApprovals approvals = load_run_approvals();
  const bool all_approved = std::all_of(pairs.begin(), pairs.end(), [&](const auto& pair) {
    return approvals.approved(key, pair.first, pair.second);
  });
  if (all_approved) return {};
  for (const auto& [id, digest] : pairs)
    approvals.approve(key, id, digest, still_exists);
  return save_private(kRunApprovalsFile, approvals);
}

TrustedProjects ConfigStore::load_trusted_projects() const {
  return load<TrustedProjects>(kTrustedProjectsFile);
}

Status ConfigStore::save_trusted_projects(const TrustedProjects& trusted) const {
  return save(kTrustedProjectsFile, trusted);
}

}  // namespace vem::core::config
