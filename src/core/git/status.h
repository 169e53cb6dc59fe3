#pragma once

// The working-tree status of one repository, read in a single git call in
// porcelain version 2 with NUL-terminated records.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/error/core_error.h"
#include "core/git/change_kind.h"
#include "core/git/repo_state.h"
#include "core/process/awaitable_decl.h"

namespace vem::core::git {

enum class ConflictKind : std::uint8_t {
  BothModified,   // UU
  BothAdded,      // AA
  BothDeleted,    // DD
  AddedByUs,      // AU
  AddedByThem,    // UA
  DeletedByUs,    // DU
  DeletedByThem,  // UD
};

struct StatusEntry {
  std::string path;                     // relative to the root, unquoted, "/" separators
  std::optional<std::string> old_path;  // renames and copies
  std::optional<ConflictKind> conflict;
  std::optional<ChangeKind> index;     // HEAD against the index
  std::optional<ChangeKind> worktree;  // the index against the working tree
  friend bool operator==(const StatusEntry&, const StatusEntry&) = default;
};

struct BranchInfo {
  std::optional<std::string> head;  // none when detached
  std::optional<std::string> oid;   // the first 10 characters of HEAD's id
  std::optional<std::string> upstream;
  std::uint32_t ahead = 0;
  std::uint32_t behind = 0;
  friend bool operator==(const BranchInfo&, const BranchInfo&) = default;
};

inline constexpr std::size_t kMaxStatusEntries = 5000;

struct RepoStatus {
  std::string root;
  std::vector<StatusEntry> entries;  // git's order, at most kMaxStatusEntries
  bool truncated = false;            // git reported more and the list was cut
  BranchInfo branch;
  state::RepoState state;
};

struct ParsedStatus {
  std::vector<StatusEntry> entries;
  BranchInfo branch;
};

// Parses `git status --porcelain=v2 --branch -z`. A record of an unknown kind
// or with missing fields rejects the whole output with a tool failure of git,
// "unexpected status record: {the record's first 80 bytes}".
Result<ParsedStatus> parse_status_v2(std::string_view bytes);

// Runs the status of the repository at `root` and reads its state.
Awaitable<Result<RepoStatus>> status(std::filesystem::path root);

}  // namespace vem::core::git
