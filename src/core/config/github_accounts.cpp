#include "core/config/github_accounts.h"

#include <algorithm>

#include "core/config/config_store.h"
#include "core/config/file_names.h"
#include "core/json/fields.h"

namespace vem::core::config {

bool valid_login(std::string_view login) {
  constexpr std::size_t kLongest = 100;
  if (login.empty() || login.size() > kLongest || login.front() == '-') return false;
  return std::all_of(login.begin(), login.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_';
  });
}

GitHubAccounts::Logins GitHubAccounts::for_project(std::string_view project) const {
  Logins result;
  const auto it = projects.find(project);
  if (it == projects.end()) return result;
  for (const auto& [host, login] : it->second) {
    if (valid_login(login)) result.emplace_hint(result.end(), host, login);
  }
  return result;
}

void GitHubAccounts::set(std::string_view project, std::string_view host,
                         std::optional<std::string_view> login) {
  if (login) {
    auto it = projects.find(project);
    if (it == projects.end()) it = projects.emplace(std::string(project), Logins{}).first;
    it->second.insert_or_assign(std::string(host), std::string(*login));
    return;
  }
  const auto it = projects.find(project);
  if (it == projects.end()) return;
  const auto entry = it->second.find(host);
  if (entry == it->second.end()) return;
  it->second.erase(entry);
  if (it->second.empty()) projects.erase(it);
}

template <json::RecordOf<GitHubAccounts> Self, typename Visit>
void fields(Self& self, Visit&& visit) {
  visit("projects", self.projects);
  visit("clone", self.clone);
}

Status read_json(const json::Node& node, GitHubAccounts& out) {
  return json::read_fields(node, out, "GitHubAccounts");
}

json::Value to_json(const GitHubAccounts& accounts) {
  return json::write_fields(accounts);
}

GitHubAccounts ConfigStore::load_github_accounts() const {
  return load<GitHubAccounts>(kGitHubAccountsFile);
}

Status ConfigStore::save_github_accounts(const GitHubAccounts& accounts) const {
  return save(kGitHubAccountsFile, accounts);
}

}  // namespace vem::core::config
