#pragma once

// The GitHub lists of the clone form: the accounts `gh` is signed in to on
// GitHub's public host, the chosen account's owners and an owner's
// repositories. Each is loaded by a task on the window's asynchronous runtime
// that answers through the inbox for the form it was started for; an answer
// is taken only while that form is open and still shows the account (and
// owner) it was asked for, so a late answer never fills a newer choice.

#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/git/clone.h"
#include "core/github/account_tokens.h"
#include "core/github/host_accounts.h"
#include "workbench/forms/form_seams.h"
#include "workbench/session/message.h"

namespace vem::workbench::session {
class Workbench;
}

namespace vem::workbench::github {

struct CloneAccountsAnswer final : session::SeamPayload {
  forms::FormTicket form;
  std::expected<core::github::HostAccounts, std::string> accounts;
};

struct CloneOwnersAnswer final : session::SeamPayload {
  forms::FormTicket form;
  std::string account;
  std::expected<std::vector<std::string>, std::string> owners;
};

struct CloneReposAnswer final : session::SeamPayload {
  forms::FormTicket form;
  std::string account;
  std::string owner;
  std::expected<std::vector<core::git::clone::GhRepo>, std::string> repos;
};

// Starts the loads for the window that owns it. `gh` names the program
// (tests hand a stand-in); tokens of accounts other than gh's active one are
// read through it too.
class CloneLists final : public forms::GitHubForms {
 public:
  CloneLists(session::Workbench& window, std::filesystem::path gh);
  void load_accounts(forms::FormTicket form) override;
  void load_owners(std::string account, forms::FormTicket form) override;
  void load_repos(std::string account, std::string owner, forms::FormTicket form) override;

 private:
  session::Workbench& window_;
  std::filesystem::path gh_;
  std::shared_ptr<core::github::AccountTokens> tokens_;
};

// What the window does with an answer (UI thread). The accounts answer picks
// the account (the one remembered for clones when signed in, else gh's
// active one, else the first) and loads its owners; the owners answer picks
// the first owner and loads its repositories. A failure becomes the
// picker's list error; loading ends either way.
void take_clone_accounts(session::Workbench& window, CloneAccountsAnswer answer);
void take_clone_owners(session::Workbench& window, CloneOwnersAnswer answer);
void take_clone_repos(session::Workbench& window, CloneReposAnswer answer);

}  // namespace vem::workbench::github
