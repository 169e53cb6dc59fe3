#pragma once

// Interactive rebase plans: the todo text git reads, the reword messages the
// rebase keeps in "vemi-reword" in the git directory (one file per commit,
// named by its full id), and the shell quoting of the sequence editor command.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/error/core_error.h"
#include "core/git/repo_state.h"

namespace vem::core::git::ops {

struct Pick {};
struct Reword {
  std::string message;
};
struct Edit {};
struct Squash {};
struct Fixup {};
struct Drop {};
using RebaseAction = std::variant<Pick, Reword, Edit, Squash, Fixup, Drop>;

struct RebaseStep {
  std::string commit;  // the full commit id
  RebaseAction action;
};

// The text of git's rebase todo file: one "{word} {id}\n" per step. A reword
// is written as "edit"; its message is applied when the rebase stops there.
Result<std::string> todo_list(const std::vector<RebaseStep>& steps);

// The stored message of the commit an interactive rebase stopped at: the
// file's name (the commit id) and its path; none in every other case.
std::optional<std::pair<std::string, std::filesystem::path>> pending_reword(
    const state::RepoState& state);

// The bytes wrapped in single quotes for a POSIX shell, each "'" written as
// "'\''". The bytes are kept as they are (not decoded), so a path that is not
// UTF-8 still names the same file.
std::string sh_quote(std::string_view path);

}  // namespace vem::core::git::ops
