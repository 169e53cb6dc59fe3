#pragma once

// The state of a repository at one moment, which decides the git commands
// that are possible. It is read again before and after every changing
// command, never cached.

#include <filesystem>
#include <optional>

#include "core/error/core_error.h"
#include "core/git/operation.h"
#include "core/process/awaitable_decl.h"

namespace vem::core::git::state {

struct RepoState {
  std::filesystem::path git_dir;       // a linked worktree's own git directory
  std::optional<Operation> operation;  // none when the repository is idle
  bool index_locked = false;           // "index.lock" exists in git_dir
  bool shallow = false;
};

// Reads the state of the repository or worktree at `root`.
Awaitable<Result<RepoState>> repo_state(std::filesystem::path root);

}  // namespace vem::core::git::state
