#include "core/git/clone_form_rules.h"

#include <fmt/format.h>

#include "core/config/github_accounts.h"
#include "core/github/host_accounts.h"
#include "core/unicode/utf8.h"
#include "core/workspace/canonical_path.h"

namespace vem::core::git::clone {

std::string following_folder(Source source, std::string_view url,
                             const std::optional<std::string>& repository) {
  if (source == Source::Url) return folder_name(url).value_or(std::string());
  if (!repository) return {};
  const auto slash = repository->find('/');
  if (slash == std::string::npos) return {};
  return repository->substr(slash + 1);
}

Status remember_clone_account(const config::ConfigStore& store,
                              const std::filesystem::path& project,
                              const std::optional<std::string>& chosen,
                              const std::optional<std::string>& active) {
  if (!chosen) return {};
  config::GitHubAccounts accounts = store.load_github_accounts();
  accounts.clone.insert_or_assign(std::string(github::kPublicHost), *chosen);
  if (chosen != active) {
    auto canonical = workspace::canonical_path(project);
    const std::filesystem::path& key = canonical ? *canonical : project;
    accounts.set(unicode::to_valid_utf8(key.native()), github::kPublicHost, *chosen);
  }
  return store.save_github_accounts(accounts);
}

std::string remember_failure_text(std::string_view login, const CoreError& error) {
  return fmt::format("Cannot save the GitHub account {} for the project: {}", login,
                     error.to_string());
}

}  // namespace vem::core::git::clone
