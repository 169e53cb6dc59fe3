#pragma once

// Seam to the GitHub client's account tokens, which are not built yet: the
// environment that makes a `gh` or `git` child act as chosen accounts. The
// client answers with one token variable per host ("GH_TOKEN" for GitHub's
// public host, "GH_ENTERPRISE_TOKEN" for an Enterprise Server host), read
// from `gh auth token`, held only in memory as secrets; a token it cannot
// have fails the whole request with the plain message "cannot use the GitHub
// account {} on {}: {}" (account, host, cause). An empty choice runs nothing
// and gives no variables.

#include "core/config/github_accounts.h"
#include "core/error/core_error.h"
#include "core/git/git_command.h"
#include "core/process/awaitable_decl.h"

namespace vem::core::github {

class AccountTokens {
 public:
  virtual ~AccountTokens() = default;
  // `choices` maps host to login. Called on the runtime that runs the task
  // awaiting it; the implementation must be safe to call from there.
  virtual Awaitable<Result<git::AccountEnv>> for_choices(
      config::GitHubAccounts::Logins choices) = 0;
};

}  // namespace vem::core::github
