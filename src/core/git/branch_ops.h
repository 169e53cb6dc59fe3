#pragma once

// One branch operation chosen in the branches palette, a branch row menu or
// a branch form, carried out as a sequence of git commands. The result is the
// one-line text that tells the user what happened.

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "core/error/core_error.h"
#include "core/git/branches.h"
#include "core/git/git_command.h"
#include "core/process/awaitable_decl.h"

namespace vem::core::git {

namespace branch_op {
struct Create {
  std::string name;
  std::optional<BranchRef> base;
  bool checkout = false;
};
struct CheckoutRebase {
  BranchRef branch;
  std::string onto;  // a local branch
};
struct CheckoutUpdate {
  BranchRef branch;
};
struct RebaseOnto {
  BranchRef target;
};
struct Merge {
  BranchRef source;
};
struct PullInto {
  std::string remote_branch;  // such as origin/main
  bool rebase = false;
};
struct Update {
  std::string name;  // a local branch
  bool current = false;
};
struct Push {
  std::string branch;
  std::optional<std::string> target;  // a remote branch
};
struct Rename {
  std::string old_name;
  std::string new_name;
};
struct DeleteLocal {
  std::string name;
  bool force = false;
};
struct DeleteRemote {
  std::string remote_branch;
};
struct AddWorktree {
  std::filesystem::path path;  // absolute
  BranchRef base;
  std::optional<std::string> new_branch;
};
struct UpdateProject {};
struct CheckoutRevision {
  std::string revision;  // a tag, branch or commit
};
}  // namespace branch_op

using BranchOp =
    std::variant<branch_op::Create, branch_op::CheckoutRebase, branch_op::CheckoutUpdate,
                 branch_op::RebaseOnto, branch_op::Merge, branch_op::PullInto, branch_op::Update,
                 branch_op::Push, branch_op::Rename, branch_op::DeleteLocal,
                 branch_op::DeleteRemote, branch_op::AddWorktree, branch_op::UpdateProject,
                 branch_op::CheckoutRevision>;

// Runs the operation; stops at the first failing step (earlier steps stay).
// Fetch, pull and push run with the account's variables as secrets.
Awaitable<Result<std::string>> branch_op_as(std::filesystem::path root, BranchOp op,
                                            AccountEnv account);

}  // namespace vem::core::git
