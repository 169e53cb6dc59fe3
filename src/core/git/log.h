#pragma once

// Commit logs: the records of a log page with the labels of branches, remote
// branches, tags and a detached HEAD; changed-file lists; the lookups of
// revisions typed by the user.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "core/error/core_error.h"
#include "core/git/status.h"
#include "core/process/awaitable_decl.h"

namespace vem::core::git::log {

struct Head {
  friend auto operator<=>(const Head&, const Head&) = default;
};
struct Branch {
  std::string name;
  bool current = false;
  friend auto operator<=>(const Branch&, const Branch&) = default;
};
struct Remote {
  std::string name;
  friend auto operator<=>(const Remote&, const Remote&) = default;
};
struct Tag {
  std::string name;
  friend auto operator<=>(const Tag&, const Tag&) = default;
};
// Ordered by variant (HEAD, local branches, remote branches, tags), then by
// name byte for byte, then unset `current` first.
using RefLabel = std::variant<Head, Branch, Remote, Tag>;

// From a full commit id, as git prints it, to the labels of that commit.
using LabelMap = std::unordered_map<std::string, std::vector<RefLabel>>;

struct LogCommit {
  std::string hash;
  std::vector<std::string> parents;  // first parent first; empty for a root
  std::string author;
  std::string email;
  std::int64_t time = 0;  // author time, Unix seconds
  std::string subject;
  std::vector<RefLabel> refs;
  friend bool operator==(const LogCommit&, const LogCommit&) = default;
};

struct ChangedFile {
  std::string path;  // the new path of a rename or copy
  std::optional<std::string> old_path;
  ChangeKind kind = ChangeKind::Modified;
  friend bool operator==(const ChangedFile&, const ChangedFile&) = default;
};

// One commit as the log's details pane shows it; made by the commit details
// read of the git operation runner.
struct CommitDetails {
  std::string hash;
  std::vector<std::string> parents;
  std::string author;
  std::string email;
  std::int64_t author_time = 0;
  std::string committer;
  std::int64_t commit_time = 0;
  std::string message;             // subject and body, trailing NULs and white space removed
  std::vector<ChangedFile> files;  // against the first parent; every file of a root
};

// What a log page lists. Empty texts count as absent.
struct LogFilter {
  std::vector<std::string> revisions;  // empty: every branch, remote branch, tag and HEAD
  std::optional<std::string> message;  // fixed string, any case
  std::optional<std::string> author;   // literal, any case
  std::optional<std::string> path;     // literal repository-relative path
};

// One log page printed with "%H%x00%P%x00%an%x00%ae%x00%at%x00%s" and -z.
// A short record or a bad id rejects the page: "unexpected log output: {}".
Result<std::vector<LogCommit>> parse_log(std::string_view output, const LabelMap& refs);
// The entries of `--name-status -z` output; unknown statuses and entries
// without their paths are skipped.
std::vector<ChangedFile> parse_name_status(std::string_view output);
// The text with git's regular-expression metacharacters escaped.
std::string escape_regex(std::string_view text);

Awaitable<Result<LabelMap>> ref_labels(std::filesystem::path root);
Awaitable<Result<std::vector<LogCommit>>> log_page(std::filesystem::path root, std::uint64_t skip,
                                                   std::uint64_t limit, LogFilter filter);
// The full commit id the text names; none when it names no commit.
Awaitable<Result<std::optional<std::string>>> resolve_commit(std::filesystem::path root,
                                                             std::string text);
Awaitable<Result<std::vector<ChangedFile>>> changed_files(std::filesystem::path root,
                                                          std::string from, std::string to);
Awaitable<Result<std::vector<ChangedFile>>> changed_files_to_worktree(std::filesystem::path root,
                                                                      std::string base);

}  // namespace vem::core::git::log
