#pragma once

// Moving changes between the working tree and the index, and the one-file
// diffs the git views show: whole files and single chosen lines.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/error/core_error.h"
#include "core/git/patch.h"
#include "core/process/awaitable_decl.h"

namespace vem::core::git::stage {

enum class DiffKind : std::uint8_t {
  Unstaged,   // the index with the working tree
  Staged,     // HEAD with the index
  Untracked,  // nothing with a file git does not track
  Revisions,  // a revision with another one or with the working tree
};

enum class LineAction : std::uint8_t { Stage, Unstage, Discard };

// A file's diff as it was shown to the user. `text` is git's output byte for
// byte: a fresh diff with other bytes means the file changed since.
struct DiffSnapshot {
  std::string path;
  std::string text;
  std::optional<patch::FileDiff> diff;  // none when git printed no diff
  DiffKind kind = DiffKind::Unstaged;
};

// One file of a discard confirmation, with the fingerprint the user saw.
struct DiscardFile {
  std::string path;
  std::optional<std::string> hash;  // none when the file did not exist
};

// The working-tree fingerprint of a file (content_hash); none when missing.
Result<std::optional<std::string>> worktree_hash(const std::filesystem::path& root,
                                                 std::string_view path);

Awaitable<Result<DiffSnapshot>> file_diff(std::filesystem::path root, std::string path,
                                          DiffKind kind);
Awaitable<Result<DiffSnapshot>> revision_diff(std::filesystem::path root, std::string base,
                                              std::optional<std::string> second, std::string path,
                                              std::optional<std::string> old_path);
Awaitable<Status> stage_paths(std::filesystem::path root, std::vector<std::string> paths);
Awaitable<Status> unstage_paths(std::filesystem::path root, std::vector<std::string> paths);
// Stages, unstages or discards the chosen lines of the snapshot the user saw;
// refuses with the changed-on-disk error when the file changed since.
Awaitable<Status> apply_lines(std::filesystem::path root, DiffSnapshot snapshot,
                              std::vector<patch::LineChoice> chosen, LineAction action);
Awaitable<Result<bool>> has_conflicts(std::filesystem::path root);
// Whether HEAD names a commit (false before the first commit).
Awaitable<Result<bool>> has_head(std::filesystem::path root);

}  // namespace vem::core::git::stage
