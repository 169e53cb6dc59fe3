#pragma once

// The window's background side of cloning: the task that a submitted clone
// form starts, the choice of the GitHub credentials its child gets, and the
// check of the accounts signed in to GitHub's public host that the form's
// GitHub source needs. Both tasks run on the window's asynchronous runtime,
// own copies of their inputs and answer only through their reporter or
// result, so the window's state is never touched from them.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/error/core_error.h"
#include "core/git/clone.h"
#include "core/github/account_tokens.h"
#include "core/github/host_accounts.h"
#include "core/process/awaitable_decl.h"
#include "core/process/cancel.h"

namespace vem::core::git::clone {

enum class Source : std::uint8_t { Url, GitHub };

// What the clone form hands over when it is submitted.
struct CloneRequest {
  Source source = Source::Url;
  // The URL for the URL source; the chosen "nameWithOwner" for GitHub.
  std::string repository;
  std::filesystem::path parent;
  std::string folder;
  std::optional<std::string> chosen_account;
  std::optional<std::string> active_account;  // gh's active login on the public host
  process::Cancel cancel;                     // the window keeps a copy to cancel with
};

// How a clone ended: the new clone's path, or a failure with the text the
// form shows; a cancelled clone fails without text.
using CloneEnd = std::expected<std::filesystem::path, std::optional<std::string>>;

// Where the clone task reports: the window turns each call into a message for
// its inbox. Called on the runtime's threads; must only hand the value on.
class CloneReporter {
 public:
  virtual ~CloneReporter() = default;
  virtual void progress(const Progress& value) = 0;
  virtual void finished(CloneEnd end) = 0;
};

// The text a form shows for a failure: an invalid-argument error's text
// alone, every other error its display text ("git failed: ..." for a child).
std::string form_error(const CoreError& error);

// The token variables the clone child gets: none when no account is chosen or
// the chosen one is gh's active account (gh's own sign-in serves it), else the
// chosen account's token for the public host; a failed token request fails
// with CoreError::Message holding its gh_error text. `tokens` is never null.
Awaitable<Result<AccountEnv>> clone_auth(std::optional<std::string> chosen,
                                         std::optional<std::string> active,
                                         std::shared_ptr<github::AccountTokens> tokens);

// Runs one clone to its end: any number of progress reports, then exactly one
// finished report.
Awaitable<void> clone_task(CloneRequest request, std::shared_ptr<github::AccountTokens> tokens,
                           std::shared_ptr<CloneReporter> reporter);

// The account check of the clone form's GitHub source: the accounts signed in
// to GitHub's public host, or CoreError::Message with the gh_error text of any
// failure.
Awaitable<Result<github::HostAccounts>> clone_accounts(std::filesystem::path gh = "gh");

}  // namespace vem::core::git::clone
