#pragma once

// A temporary file in the repository's git directory that a git command
// reads by name (path lists, commit messages, patches, rebase plans, the
// sides of a conflicted file). The value owns the file and deletes it when it
// goes away; the caller keeps it until the command that reads it has ended.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/error/core_error.h"

namespace vem::core::git {

class GitDirFile {
 public:
  // Writes the bytes to "vemi-{kind}-{pid}-{counter}" in the git directory.
  static Result<GitDirFile> write(const std::filesystem::path& git_dir, std::string_view kind,
                                  std::string_view bytes);
  // A "paths" file: every path followed by one NUL byte.
  static Result<GitDirFile> paths(const std::filesystem::path& git_dir,
                                  std::span<const std::string> paths);

  GitDirFile(GitDirFile&& other) noexcept;
  GitDirFile& operator=(GitDirFile&& other) noexcept;
  GitDirFile(const GitDirFile&) = delete;
  GitDirFile& operator=(const GitDirFile&) = delete;
  ~GitDirFile();

  const std::filesystem::path& path() const { return path_; }
  // "--pathspec-from-file={path}" and "--pathspec-file-nul", for a command
  // built on stage::literal.
  std::vector<std::string> pathspec_args() const;

 private:
  explicit GitDirFile(std::filesystem::path path) : path_(std::move(path)) {}
  void remove();

  std::filesystem::path path_;
};

}  // namespace vem::core::git
