#pragma once

// The tokens that make `gh` and `git` children act as chosen GitHub accounts,
// read from `gh auth token` for each host. A token is held only in memory, as
// a secret handed to children; it never reaches a message, a log record or an
// error text, which name the account and host alone.

#include <filesystem>
#include <string>
#include <string_view>

#include "core/error/core_error.h"
#include "core/github/account_tokens.h"
#include "core/process/awaitable_decl.h"
#include "core/process/secret.h"

namespace vem::core::github {

// "GH_TOKEN" for GitHub's public host and the hosts of GitHub Enterprise
// Cloud, "GH_ENTERPRISE_TOKEN" for any other (Enterprise Server) host.
std::string_view token_variable(std::string_view host);

// The token of `login` on `host`: what `gh auth token` prints (20 s), when gh
// exits with 0 and the text, trimmed, is one word. An invalid host or login
// runs nothing.
Awaitable<Result<process::Secret>> account_token(std::string host, std::string login,
                                                 std::filesystem::path gh = "gh");

// Account tokens through `gh`: per host in ascending order one variable, at
// most one pair per variable name; several Enterprise Server hosts get none,
// and a host without a pair is served by gh's active account for it. A token
// that cannot be had fails the whole request.
class GhAccountTokens final : public AccountTokens {
 public:
  explicit GhAccountTokens(std::filesystem::path gh = "gh") : gh_(std::move(gh)) {}
  Awaitable<Result<git::AccountEnv>> for_choices(config::GitHubAccounts::Logins choices) override;

 private:
  std::filesystem::path gh_;
};

}  // namespace vem::core::github
