#include "core/git/clone_lists.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include <asio/awaitable.hpp>
#include <fmt/format.h>

#include "core/github/host_accounts.h"
#include "core/process/tool_command.h"
#include "core/unicode/trim.h"

namespace vem::core::git::clone {
namespace {

constexpr std::chrono::seconds kListTimeout{30};
constexpr std::size_t kMostOwnerBytes = 39;

process::ToolCommand gh_as(const std::filesystem::path& gh, const AccountEnv& account,
                           std::vector<std::string> args) {
  process::ToolCommand command =
      process::ToolCommand(gh).args(std::move(args)).timeout(kListTimeout);
  for (const auto& [name, value] : account)
    command = std::move(command).secret_env(name, value);
  return command;
}

CoreError shown(const CoreError& error) {
  return CoreError::Message{github::gh_error(error)};
}

void add_owner_lines(std::string_view text, std::vector<std::string>& owners) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    line = unicode::trim_white_space(line);
    if (!valid_owner(line)) continue;
    if (std::find(owners.begin(), owners.end(), line) == owners.end()) owners.emplace_back(line);
  }
}

}  // namespace

bool valid_owner(std::string_view name) {
  if (name.empty() || name.size() > kMostOwnerBytes || name.front() == '-') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
  });
}

std::vector<std::string> owner_lines(std::string_view login, std::string_view organisations) {
  std::vector<std::string> owners;
  add_owner_lines(login, owners);
  add_owner_lines(organisations, owners);
  return owners;
}

asio::awaitable<Result<std::vector<std::string>>> list_owners(AccountEnv account,
                                                              std::filesystem::path gh) {
  // The commands are built before the awaits: g++ 12 cannot keep an
  // initializer list alive across one.
  process::ToolCommand login_query = gh_as(gh, account, {"api", "user", "--jq", ".login"});
  process::ToolCommand organisations_query =
      gh_as(gh, account, {"api", "--paginate", "user/orgs", "--jq", ".[].login"});
  auto login = co_await std::move(login_query).run();
  if (!login) co_return fail(shown(login.error()));
  auto organisations = co_await std::move(organisations_query).run();
  if (!organisations) co_return fail(shown(organisations.error()));
  co_return owner_lines(login->stdout_lossy(), organisations->stdout_lossy());
}

asio::awaitable<Result<std::vector<GhRepo>>> list_repos(std::string owner, AccountEnv account,
                                                        std::filesystem::path gh) {
  if (!valid_owner(owner)) {
    co_return fail(shown(CoreError::InvalidArgument{fmt::format("not a GitHub owner: {}", owner)}));
  }
  process::ToolCommand query = gh_as(gh, account,
                                     {"repo", "list", owner, "--limit", "1000", "--json",
                                      "nameWithOwner,description,isPrivate,isFork,updatedAt"});
  auto listed = co_await std::move(query).run();
  if (!listed) co_return fail(shown(listed.error()));
  auto repos = parse_repos(listed->stdout_bytes);
  if (!repos) co_return fail(shown(repos.error()));
  co_return std::move(*repos);
}

}  // namespace vem::core::git::clone
