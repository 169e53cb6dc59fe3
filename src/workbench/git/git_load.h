#pragma once

// The background read behind a window's git state: `git --version` once per
// window, the repository that holds the project folder, its status and the
// files git tracks although they are ignored. Runs on the window's
// asynchronous runtime and owns copies of everything it uses.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "core/error/core_error.h"
#include "core/process/awaitable_decl.h"
#include "workbench/git/git_state.h"

namespace vem::workbench::git {

// The repository holding `folder`: its canonical root and the folder's path
// within it ("/"-joined, empty at the root); none outside a repository.
core::Awaitable<core::Result<std::optional<std::pair<std::filesystem::path, std::string>>>>
repo_for(std::filesystem::path folder);

// One refresh of the project at `root`; `probe` also asks `git --version`.
core::Awaitable<Loaded> load(std::filesystem::path root, bool probe);

// The version in `git --version`'s output: trimmed, every leading
// "git version " taken off.
std::string git_version_text(std::string_view output);

}  // namespace vem::workbench::git
