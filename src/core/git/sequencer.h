#pragma once

// The sequencer side of the git service: the checks before a changing
// operation, continuing a merge, rebase, cherry-pick or revert that stopped,
// completing the rewords planned in an interactive rebase, and the common
// judging of every sequencer command.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/error/core_error.h"
#include "core/git/git_command.h"
#include "core/git/operation.h"
#include "core/git/repo_state.h"
#include "core/process/awaitable_decl.h"

namespace vem::core::git::ops {

struct Finished {
  std::string message;  // the line shown to the user
  friend bool operator==(const Finished&, const Finished&) = default;
};
// git left an operation in progress: its words, the conflicted paths at that
// moment (possibly none, as at a planned "edit" step) and the operation.
struct Stopped {
  std::string message;
  std::vector<std::string> conflicts;
  state::Operation operation;
  friend bool operator==(const Stopped&, const Stopped&) = default;
};
using Outcome = std::variant<Finished, Stopped>;

// Turns the output of a command that completed its operation into the
// Finished text.
using Completion = std::function<std::string(const ToolOutput&)>;

// The state, when no other git process holds the index and nothing is in
// progress.
Awaitable<Result<state::RepoState>> ensure_idle(std::filesystem::path root);
Awaitable<Result<std::vector<std::string>>> conflicted_paths(std::filesystem::path root);
Awaitable<Status> require_resolved(std::filesystem::path root);
// Runs a sequencer command; a stop with an operation left in progress is a
// Stopped outcome, not an error.
Awaitable<Result<Outcome>> run_and_inspect(std::filesystem::path root, ToolCommand command,
                                           Completion completion);
Awaitable<Result<Outcome>> continue_operation(std::filesystem::path root);
// Applies the stored message of a reword to the commit the rebase stopped at.
Awaitable<Status> apply_reword(std::filesystem::path root, state::RepoState state,
                               std::string commit, std::filesystem::path message_file);
// Carries an interactive rebase with rewords on until it finishes or stops
// for the user.
Awaitable<Result<Outcome>> finish_rewords(Outcome outcome, std::filesystem::path root);
Awaitable<Result<bool>> is_ancestor(std::filesystem::path root, std::string ancestor,
                                    std::string descendant);
Awaitable<Result<std::string>> commit_of(std::filesystem::path root, std::string revision);
Awaitable<Result<std::uint64_t>> rev_count(std::filesystem::path root,
                                           std::vector<std::string> args);
// The exclusions ("^refs/...") of every other branch of a for-each-ref
// listing, for counting the commits only `branch_ref` has.
std::vector<std::string> unmerged_exclusions(std::string_view listing, std::string_view branch_ref);

}  // namespace vem::core::git::ops
