#pragma once

// Git worktrees: the list git keeps, what an agent task needs to know about
// a worktree and its branch, and the safe removal of a worktree.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/error/core_error.h"
#include "core/git/branches.h"
#include "core/git/log.h"
#include "core/process/awaitable_decl.h"

namespace vem::core::git::worktree {

struct WorktreeEntry {
  std::string path;
  std::optional<std::string> head;
  std::optional<std::string> branch;  // without "refs/heads/"
  std::optional<std::string> locked;  // the reason, empty when git gave none
  std::optional<std::string> prunable;
  bool bare = false;
  bool detached = false;
  friend bool operator==(const WorktreeEntry&, const WorktreeEntry&) = default;
};

// What is not committed in a worktree.
struct Dirt {
  std::size_t changed = 0;
  std::size_t untracked = 0;
  std::size_t ignored = 0;
  std::vector<std::string> ignored_examples;  // at most 8
  friend bool operator==(const Dirt&, const Dirt&) = default;
};

// A worktree's work against a base commit.
struct Changes {
  std::vector<log::ChangedFile> files;
  std::vector<std::string> untracked;  // at most 2000
  std::uint64_t commits = 0;
  Dirt dirt;
};

inline constexpr std::size_t kMaxIgnoredExamples = 8;
inline constexpr std::size_t kMaxUntrackedPaths = 2000;

// Parses `git worktree list --porcelain -z`; never fails.
std::vector<WorktreeEntry> parse_list(std::string_view output);
// The first entry whose path equals `path` component by component.
const WorktreeEntry* find_by_path(const std::vector<WorktreeEntry>& entries,
                                  const std::filesystem::path& path);

// The checked-out branch of a worktree; none when detached.
using git::current_branch;

Awaitable<Result<std::vector<WorktreeEntry>>> list(std::filesystem::path root);
Awaitable<Result<std::filesystem::path>> git_dir(std::filesystem::path folder);
Awaitable<Result<bool>> branch_exists(std::filesystem::path root, std::string branch);
Awaitable<Result<std::string>> branch_commit(std::filesystem::path root, std::string branch);
Awaitable<Result<bool>> is_ancestor(std::filesystem::path root, std::string ancestor,
                                    std::string descendant);
Awaitable<Result<std::uint64_t>> count_between(std::filesystem::path folder, std::string from,
                                               std::string to);
Awaitable<Status> check_new_path(std::filesystem::path root, std::filesystem::path folder);
Awaitable<Result<Dirt>> dirt(std::filesystem::path folder);
Awaitable<Result<Changes>> changes(std::filesystem::path folder, std::string base);

// Seam to the agent task store: whether an agent holds the lease in a
// worktree's git directory. Removal refuses such a worktree.
class LeaseProbe {
 public:
  virtual ~LeaseProbe() = default;
  virtual bool is_held(const std::filesystem::path& worktree_git_dir) const = 0;
};

// Removes a worktree: never the main working tree, a locked one, one an agent
// runs in, or one with uncommitted work. The branch stays.
Awaitable<Status> remove(std::filesystem::path root, std::filesystem::path folder,
                         const LeaseProbe& lease);

}  // namespace vem::core::git::worktree
