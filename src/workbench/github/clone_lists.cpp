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

void send_answer(const session::Inbox& inbox, MessageKind kind,
                 std::unique_ptr<session::SeamPayload> answer) {
  inbox.send(session::Message::seam(kind, 0, std::move(answer)));
}

asio::awaitable<void> accounts_task(session::Inbox inbox, forms::FormTicket form,
                                    std::filesystem::path gh) {
  auto answer = std::make_unique<CloneAccountsAnswer>();
  answer->form = form;
  auto accounts = co_await clone::clone_accounts(std::move(gh));
  if (accounts) {
    answer->accounts = std::move(*accounts);
  } else {
    answer->accounts = std::unexpected(accounts.error().to_string());
  }
  send_answer(inbox, MessageKind::CloneAccountsLoaded, std::move(answer));
}

asio::awaitable<void> owners_task(session::Inbox inbox, forms::FormTicket form, std::string account,
                                  std::optional<std::string> active,
                                  std::shared_ptr<core::github::AccountTokens> tokens,
                                  std::filesystem::path gh) {
  auto answer = std::make_unique<CloneOwnersAnswer>();
  answer->form = form;
  answer->account = account;
  auto env = co_await clone::clone_auth(std::move(account), std::move(active), std::move(tokens));
  if (!env) {
    answer->owners = std::unexpected(env.error().to_string());
  } else if (auto owners = co_await clone::list_owners(std::move(*env), std::move(gh))) {
    answer->owners = std::move(*owners);
  } else {
    answer->owners = std::unexpected(owners.error().to_string());
  }
  send_answer(inbox, MessageKind::CloneOwnersLoaded, std::move(answer));
}

asio::awaitable<void> repos_task(session::Inbox inbox, forms::FormTicket form, std::string account,
                                 std::string owner, std::optional<std::string> active,
                                 std::shared_ptr<core::github::AccountTokens> tokens,
                                 std::filesystem::path gh) {
  auto answer = std::make_unique<CloneReposAnswer>();
  answer->form = form;
  answer->account = account;
  answer->owner = owner;
  auto env = co_await clone::clone_auth(std::move(account), std::move(active), std::move(tokens));
  if (!env) {
    answer->repos = std::unexpected(env.error().to_string());
  } else if (auto repos =
                 co_await clone::list_repos(std::move(owner), std::move(*env), std::move(gh))) {
    answer->repos = std::move(*repos);
  } else {
    answer->repos = std::unexpected(repos.error().to_string());
  }
  send_answer(inbox, MessageKind::CloneReposLoaded, std::move(answer));
}

// Runs the task on the window's runtime; without one, the answer the
// `failed` maker gives goes to the inbox at once, so the picker stops
// loading and says why.
template <typename Task, typename Failed>
void run_load(session::Workbench& window, MessageKind kind, Task task, Failed failed) {
  std::shared_ptr<session::AsyncRuntime> runtime = window.runtime_handle();
  if (!runtime) {
    send_answer(window.inbox(), kind, failed(std::string(kNoRuntime)));
    return;
  }
  asio::co_spawn(runtime->executor(), std::move(task), asio::detached);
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
  run_load(window_, MessageKind::CloneAccountsLoaded, accounts_task(window_.inbox(), form, gh_),
           [form](std::string error) {
             auto answer = std::make_unique<CloneAccountsAnswer>();
             answer->form = form;
             answer->accounts = std::unexpected(std::move(error));
             return answer;
           });
}

void CloneLists::load_owners(std::string account, forms::FormTicket form) {
  run_load(window_, MessageKind::CloneOwnersLoaded,
           owners_task(window_.inbox(), form, account, active_account(window_, form), tokens_, gh_),
           [form, account](std::string error) {
             auto answer = std::make_unique<CloneOwnersAnswer>();
             answer->form = form;
             answer->account = account;
             answer->owners = std::unexpected(std::move(error));
             return answer;
           });
}

void CloneLists::load_repos(std::string account, std::string owner, forms::FormTicket form) {
  run_load(window_, MessageKind::CloneReposLoaded,
           repos_task(window_.inbox(), form, account, owner, active_account(window_, form), tokens_,
                      gh_),
           [form, account, owner](std::string error) {
             auto answer = std::make_unique<CloneReposAnswer>();
             answer->form = form;
             answer->account = account;
             answer->owner = owner;
             answer->repos = std::unexpected(std::move(error));
             return answer;
           });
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
