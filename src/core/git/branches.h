#pragma once

// A repository's local and remote branches with their tracking state, the
// branches checked out recently, and the small branch questions of the
// branch operations.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/error/core_error.h"
#include "core/git/branch_ref.h"
#include "core/process/awaitable_decl.h"

namespace vem::core::git {

struct Branch {
  std::string name;  // without "refs/heads/" or "refs/remotes/"
  bool remote = false;
  bool is_head = false;
  std::optional<std::string> upstream;  // local branches only
  std::uint32_t ahead = 0;
  std::uint32_t behind = 0;
  bool gone = false;      // the upstream is configured but no longer exists
  std::int64_t date = 0;  // committer date of the last commit, Unix seconds
  friend bool operator==(const Branch&, const Branch&) = default;
};

struct Branches {
  std::vector<Branch> branches;     // local ones first, each group in ref-name order
  std::vector<std::string> recent;  // up to 5 local names, most recent first
};

// The remote and the branch name on that remote.
using RemoteBranch = std::pair<std::string, std::string>;

inline constexpr std::size_t kMaxRecentBranches = 5;

// Parses the for-each-ref lines of `branches`, in the order of the text.
std::vector<Branch> parse_branches(std::string_view text);
// The local branches left or entered by the checkouts of the reflog text
// (newest first), excluding the checked-out one.
std::vector<std::string> recent_branches(std::string_view reflog, const std::vector<Branch>& list);

Awaitable<Result<Branches>> branches(std::filesystem::path root);
// The checked-out branch; none when HEAD is detached.
Awaitable<Result<std::optional<std::string>>> current_branch(std::filesystem::path root);
// The upstream of a local branch; none when it has none.
Awaitable<Result<std::optional<RemoteBranch>>> upstream_of(std::filesystem::path root,
                                                           std::string branch);
// Splits a remote branch name at the longest remote name in front of it.
Awaitable<Result<RemoteBranch>> split_remote(std::filesystem::path root, std::string name);
// Checks a branch out (a remote branch through a local branch of the same
// name, created to track it when missing); gives the local name.
Awaitable<Result<std::string>> switch_branch(std::filesystem::path root, BranchRef target);

}  // namespace vem::core::git
