#pragma once

// Records the git operation runner exchanges with the window: the merge and
// rebase previews with their choices and the forced push request. They are
// filled by the runner's preview reads and carried in its events.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/git/log.h"

namespace vem::core::git::ops {

struct MergePreview {
  std::string branch;                   // as the page asked for it
  std::string target;                   // the full commit id the branch names
  std::optional<std::string> current;   // none when HEAD is detached
  bool up_to_date = false;              // the target is contained in HEAD
  bool fast_forward = false;            // HEAD is contained in the target; false when up to date
  std::uint64_t count = 0;              // commits reachable from the target and not from HEAD
  std::vector<log::LogCommit> commits;  // the first 200 of them
  std::vector<log::ChangedFile> files;  // merge base to target
  std::optional<std::vector<std::string>> conflicts;  // none when git cannot tell
  std::vector<std::string> at_risk;                   // paths of `files` with uncommitted changes
};

enum class MergeMode : std::uint8_t {
  FastForwardIfPossible = 0,  // "--ff"
  AlwaysMergeCommit = 1,      // "--no-ff"
  FastForwardOnly = 2,        // "--ff-only"
};

struct RebasePreview {
  std::string target;                   // as the page asked for it
  std::string onto;                     // the full commit id the target names
  std::vector<log::LogCommit> commits;  // to replay, oldest first, the newest 1000 at most
  std::optional<std::string> branch;    // none when HEAD is detached
  std::size_t published = 0;            // commits to replay that a remote-tracking branch has
  std::size_t merges = 0;               // commits to replay with two or more parents
  bool already_based = false;           // the target's commit is an ancestor of HEAD
};

// The forced push of a local branch to its upstream, with a lease against
// the remote-tracking branch.
struct PushRequest {
  std::string branch;  // without "refs/heads/"
};

}  // namespace vem::core::git::ops
