#include "core/git/clone_task.h"

#include <utility>

#include <asio/awaitable.hpp>

namespace vem::core::git::clone {
namespace {

void report_end(CloneReporter& reporter, Result<std::filesystem::path> cloned) {
  if (cloned) {
    reporter.finished(std::move(*cloned));
  } else if (cloned.error().is<CoreError::Cancelled>()) {
    reporter.finished(std::unexpected(std::optional<std::string>()));
  } else {
    reporter.finished(std::unexpected(form_error(cloned.error())));
  }
}

}  // namespace

std::string form_error(const CoreError& error) {
  if (const auto* invalid = error.get<CoreError::InvalidArgument>()) return invalid->reason;
  return error.to_string();
}

asio::awaitable<Result<AccountEnv>> clone_auth(std::optional<std::string> chosen,
                                               std::optional<std::string> active,
                                               std::shared_ptr<github::AccountTokens> tokens) {
  if (!chosen || chosen == active) co_return AccountEnv{};
  config::GitHubAccounts::Logins choices;
  choices.emplace(std::string(github::kPublicHost), std::move(*chosen));
  auto account = co_await tokens->for_choices(std::move(choices));
  if (!account) co_return fail(CoreError::Message{github::gh_error(account.error())});
  co_return std::move(*account);
}

asio::awaitable<void> clone_task(CloneRequest request,
                                 std::shared_ptr<github::AccountTokens> tokens,
                                 std::shared_ptr<CloneReporter> reporter) {
  const ProgressSink on_progress = [reporter](const Progress& value) { reporter->progress(value); };
  if (request.source == Source::GitHub) {
    auto auth = co_await clone_auth(std::move(request.chosen_account),
                                    std::move(request.active_account), std::move(tokens));
    if (!auth) {
      reporter->finished(std::unexpected(form_error(auth.error())));
      co_return;
    }
    auto cloned = co_await clone_github(std::move(request.parent), std::move(request.folder),
                                        std::move(request.repository), std::move(*auth),
                                        std::move(request.cancel), on_progress);
    report_end(*reporter, std::move(cloned));
  } else {
    auto cloned =
        co_await clone_url(std::move(request.parent), std::move(request.folder),
                           std::move(request.repository), std::move(request.cancel), on_progress);
    report_end(*reporter, std::move(cloned));
  }
}

asio::awaitable<Result<github::HostAccounts>> clone_accounts(std::filesystem::path gh) {
  auto accounts = co_await github::host_accounts(std::string(github::kPublicHost), std::move(gh));
  if (!accounts) co_return fail(CoreError::Message{github::gh_error(accounts.error())});
  co_return std::move(*accounts);
}

}  // namespace vem::core::git::clone
