#pragma once

// A window's picture of the git state of its project: whether git runs,
// which repository holds the project folder, that repository's status and
// the per-path decorations the file explorer shows. Rebuilt whole by each
// refresh (git_load.h) and read and written on the UI thread only.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "core/git/status.h"
#include "workbench/session/message.h"

namespace vem::workbench::git {

// The decoration of one changed path; the explorer maps each to a colour.
enum class Mark : std::uint8_t { Modified, Added, Deleted, Renamed, Untracked, Conflicted };

// The status of the repository that holds the project folder.
struct WorkspaceStatus {
  core::git::RepoStatus status;
  std::filesystem::path root;  // the repository's top-level folder, canonical
  std::string prefix;          // the project folder within it, "/"-joined; empty at the root
};

// Not inside a repository.
struct NoRepository {};

// The result of one refresh, moved to the UI thread in a box.
struct Loaded final : session::SeamPayload {
  // Files git tracks although the ignore rules match them, project-relative.
  std::vector<std::string> tracked_ignored;
  // Present when this refresh asked `git --version`: its text and whether git ran.
  std::optional<std::pair<std::optional<std::string>, bool>> probe;
  // The repository read: a status, no repository, or why it failed.
  std::variant<WorkspaceStatus, NoRepository, std::string> status = NoRepository{};
  std::chrono::nanoseconds elapsed{0};
};

struct Decorations {
  std::unordered_map<std::string, Mark> marks;  // by project-relative file path
  std::unordered_set<std::string> dirs;         // folders holding decorated paths
};

// The project-relative form of a repository-relative path; none outside the
// project folder, or for the folder itself.
std::optional<std::string> to_workspace_path(std::string_view path, std::string_view prefix);

// The mark of every changed file of the project and the folders that hold them.
Decorations decorations(const WorkspaceStatus& status);

struct GitState {
  std::optional<std::string> version;
  std::optional<bool> available;   // none until the first refresh asked git
  std::optional<bool> repository;  // none before the first read and while git is missing
  std::optional<WorkspaceStatus> status;
  std::optional<std::string> error;  // the last failed read's message
  std::optional<std::chrono::nanoseconds> refreshed_in;
  Decorations decorated;

  // Takes a finished refresh in: a failed read keeps the last good status
  // and decorations; with git missing nothing of the repository stays.
  void apply(Loaded loaded);
  // The project closed: everything but what the probe found is forgotten.
  void reset();
};

}  // namespace vem::workbench::git
