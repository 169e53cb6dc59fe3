#pragma once

// The GitHub lists of the clone form: the owners an account can clone from
// (its login, then its organisations) and an owner's repositories, both read
// through `gh` acting as the account. Failures are texts ready to show.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/error/core_error.h"
#include "core/git/clone.h"
#include "core/git/git_command.h"
#include "core/process/awaitable_decl.h"

namespace vem::core::git::clone {

// 1 to 39 bytes of ASCII letters, digits and "-", not starting with "-".
bool valid_owner(std::string_view name);

// The owners in the outputs of the login and organisation queries: lines
// trimmed, invalid names skipped, each name once, the login first.
std::vector<std::string> owner_lines(std::string_view login, std::string_view organisations);

// `gh api user` and `gh api --paginate user/orgs` (30 s each) with the
// account's variables; a failure is CoreError::Message holding gh_error's text.
Awaitable<Result<std::vector<std::string>>> list_owners(AccountEnv account,
                                                        std::filesystem::path gh = "gh");

// `gh repo list OWNER` (at most 1000, 30 s) with the account's variables. An
// owner that is not a valid name runs nothing. Failures as for list_owners.
Awaitable<Result<std::vector<GhRepo>>> list_repos(std::string owner, AccountEnv account,
                                                  std::filesystem::path gh = "gh");

}  // namespace vem::core::git::clone
