#include "workbench/github/clone_lists.h"

#include <utility>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>

#include "core/git/clone_lists.h"
#include "core/git/clone_task.h"
#include "core/github/account_auth.h"
#include "core/log/log.h"
#include "workbench/forms/form.h"
#include "workbench/session/async_runtime.h"
#include "workbench/session/workbench.h"

namespace vem::workbench::github {
namespace {

namespace clone = core::git::clone;
using session::MessageKind;

constexpr std::string_view kNoRuntime = "cannot start the async runtime";

template <typename Answer>
void send_answer(const session::Inbox& inbox, MessageKind kind, std::unique_ptr<Answer> answer) {
  inbox.send(session::Message::seam(kind, 0, std::move(answer)));
}

// The picker shows a failure as its text.
template <typename T>
std::expected<T, std::string> shown(core::Result<T> result) {
  if (result) return std::move(*result);
  return std::unexpected(result.error().to_string());
}

asio::awaitable<void> accounts_task(session::Inbox inbox,
                                    std::unique_ptr<CloneAccountsAnswer> answer,
                                    std::filesystem::path gh) {
  answer->accounts = shown(co_await clone::clone_accounts(std::move(gh)));
  send_answer(inbox, MessageKind::CloneAccountsLoaded, std::move(answer));
}

asio::awaitable<void> owners_task(session::Inbox inbox, std::unique_ptr<CloneOwnersAnswer> answer,
                                  std::optional<std::string> active,
                                  std::shared_ptr<core::github::AccountTokens> tokens,
                                  std::filesystem::path gh) {
  auto env = co_await clone::clone_auth(answer->account, std::move(active), std::move(tokens));
  if (!env) {
    answer->owners = std::unexpected(env.error().to_string());
  } else {
    answer->owners = shown(co_await clone::list_owners(std::move(*env), std::move(gh)));
  }
  send_answer(inbox, MessageKind::CloneOwnersLoaded, std::move(answer));
}

asio::awaitable<void> repos_task(session::Inbox inbox, std::unique_ptr<CloneReposAnswer> answer,
                                 std::optional<std::string> active,
                                 std::shared_ptr<core::github::AccountTokens> tokens,
                                 std::filesystem::path gh) {
  auto env = co_await clone::clone_auth(answer->account, std::move(active), std::move(tokens));
  if (!env) {
    answer->repos = std::unexpected(env.error().to_string());
  } else {
    std::string owner = answer->owner;
    answer->repos =
        shown(co_await clone::list_repos(std::move(owner), std::move(*env), std::move(gh)));
  }
  send_answer(inbox, MessageKind::CloneReposLoaded, std::move(answer));
}

// The window's runtime; without one the answer goes back at once with the
// reason `fail` writes into it, so the picker stops loading and says why.
template <typename Answer, typename Fail>
std::shared_ptr<session::AsyncRuntime> runtime_or_answer(session::Workbench& window,
                                                         MessageKind kind,
                                                         std::unique_ptr<Answer>& answer,
                                                         Fail fail) {
  std::shared_ptr<session::AsyncRuntime> runtime = window.runtime_handle();
  if (!runtime) {
    fail(*answer, std::string(kNoRuntime));
    send_answer(window.inbox(), kind, std::move(answer));
  }
  return runtime;
}

std::optional<std::string> active_account(session::Workbench& window,
                                          const forms::FormTicket& form) {
  const forms::CloneForm* open = window.form().current<forms::CloneForm>(form);
  return open != nullptr ? open->picker.gh_active : std::nullopt;
}

void start_owners(session::Workbench& window, forms::CloneForm& form,
                  const forms::FormTicket& ticket) {
  form.picker.loading = true;
  form.picker.list_error.reset();
  window.github_forms()->load_owners(form.picker.account, ticket);
}

void start_repos(session::Workbench& window, forms::CloneForm& form,
                 const forms::FormTicket& ticket) {
  form.picker.loading = true;
  form.picker.list_error.reset();
  window.github_forms()->load_repos(form.picker.account, *form.picker.owner, ticket);
}

}  // namespace

CloneLists::CloneLists(session::Workbench& window, std::filesystem::path gh)
    : window_(window),
      gh_(std::move(gh)),
      tokens_(std::make_shared<core::github::GhAccountTokens>(gh_)) {}

void CloneLists::load_accounts(forms::FormTicket form) {
  auto answer = std::make_unique<CloneAccountsAnswer>();
  answer->form = form;
  auto runtime = runtime_or_answer(window_, MessageKind::CloneAccountsLoaded, answer,
                                   [](CloneAccountsAnswer& failed, std::string why) {
                                     failed.accounts = std::unexpected(std::move(why));
                                   });
  if (!runtime) return;
  asio::co_spawn(runtime->executor(), accounts_task(window_.inbox(), std::move(answer), gh_),
                 asio::detached);
}

void CloneLists::load_owners(std::string account, forms::FormTicket form) {
  auto answer = std::make_unique<CloneOwnersAnswer>();
  answer->form = form;
  answer->account = std::move(account);
  auto runtime = runtime_or_answer(window_, MessageKind::CloneOwnersLoaded, answer,
                                   [](CloneOwnersAnswer& failed, std::string why) {
                                     failed.owners = std::unexpected(std::move(why));
                                   });
  if (!runtime) return;
  asio::co_spawn(
      runtime->executor(),
      owners_task(window_.inbox(), std::move(answer), active_account(window_, form), tokens_, gh_),
      asio::detached);
}

void CloneLists::load_repos(std::string account, std::string owner, forms::FormTicket form) {
  auto answer = std::make_unique<CloneReposAnswer>();
  answer->form = form;
  answer->account = std::move(account);
  answer->owner = std::move(owner);
  auto runtime = runtime_or_answer(window_, MessageKind::CloneReposLoaded, answer,
                                   [](CloneReposAnswer& failed, std::string why) {
                                     failed.repos = std::unexpected(std::move(why));
                                   });
  if (!runtime) return;
  asio::co_spawn(
      runtime->executor(),
      repos_task(window_.inbox(), std::move(answer), active_account(window_, form), tokens_, gh_),
      asio::detached);
}

void take_clone_accounts(session::Workbench& window, CloneAccountsAnswer answer) {
  forms::CloneForm* form = window.form().current<forms::CloneForm>(answer.form);
  if (form == nullptr) return;
  forms::GitHubPicker& picker = form->picker;
  picker.loading = false;
  if (!answer.accounts) {
    picker.list_error = std::move(answer.accounts.error());
    return;
  }
  core::github::HostAccounts& signed_in = *answer.accounts;
  if (signed_in.accounts.empty()) {
    picker.list_error = std::string(core::github::kNotLoggedIn);
    return;
  }
  const core::config::GitHubAccounts stored = window.config().load_github_accounts();
  std::optional<std::string> remembered;
  if (const auto found = stored.clone.find(core::github::kPublicHost);
      found != stored.clone.end()) {
    remembered = found->second;
  }
  const std::optional<std::string> chosen =
      forms::first_clone_account(signed_in.accounts, signed_in.active, remembered);
  picker.account = chosen.value_or(std::string());
  picker.accounts = std::move(signed_in.accounts);
  picker.gh_active = std::move(signed_in.active);
  if (!picker.account.empty()) start_owners(window, *form, answer.form);
}

void take_clone_owners(session::Workbench& window, CloneOwnersAnswer answer) {
  forms::CloneForm* form = window.form().current<forms::CloneForm>(answer.form);
  if (form == nullptr || form->picker.account != answer.account) return;
  forms::GitHubPicker& picker = form->picker;
  picker.loading = false;
  if (!answer.owners) {
    picker.list_error = std::move(answer.owners.error());
    return;
  }
  picker.owners = std::move(*answer.owners);
  picker.owner.reset();
  if (!picker.owners.empty()) picker.owner = picker.owners.front();
  if (picker.owner) start_repos(window, *form, answer.form);
}

void take_clone_repos(session::Workbench& window, CloneReposAnswer answer) {
  forms::CloneForm* form = window.form().current<forms::CloneForm>(answer.form);
  if (form == nullptr || form->picker.account != answer.account ||
      form->picker.owner != answer.owner) {
    return;
  }
  forms::GitHubPicker& picker = form->picker;
  picker.loading = false;
  if (!answer.repos) {
    picker.list_error = std::move(answer.repos.error());
    return;
  }
  picker.repos.clear();
  picker.repos.reserve(answer.repos->size());
  for (core::git::clone::GhRepo& repo : *answer.repos) {
    picker.repos.push_back(forms::GitHubRepo{std::move(repo.name_with_owner),
                                             std::move(repo.description), repo.is_private,
                                             repo.is_fork});
  }
}

}  // namespace vem::workbench::github
