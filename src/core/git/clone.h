#pragma once

// Cloning a repository into a new folder: the checks of what the user typed
// (a URL or a GitHub repository, the parent folder, the folder's name), the
// repository list `gh` prints for the clone form, and the clone child itself
// with its progress, cancellation and clean-up.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/error/core_error.h"
#include "core/git/git_command.h"
#include "core/process/awaitable_decl.h"
#include "core/process/cancel.h"
#include "core/process/secret.h"
#include "core/process/tool_command.h"

namespace vem::core::git::clone {

struct Progress {
  std::string label;
  std::uint8_t percent = 0;
  friend bool operator==(const Progress&, const Progress&) = default;
};

struct GhRepo {
  std::string name_with_owner;
  std::optional<std::string> description;
  bool is_private = false;
  bool is_fork = false;
  std::string updated_at;
  friend bool operator==(const GhRepo&, const GhRepo&) = default;
};

struct Target {
  std::filesystem::path path;
  bool existed_empty = false;  // the clone fills an existing empty folder
};

using ProgressSink = std::function<void(const Progress&)>;

inline constexpr std::uint64_t kCloneTimeoutSeconds = 14400;

// The trimmed URL, or an invalid-argument error. Remote helpers
// ("transport::address") and texts git could read as options are refused.
Result<std::string> validate_url(std::string_view text);
// A GitHub owner and repository name joined by "/".
bool valid_repo(std::string_view text);
// The folder name a URL suggests; none when nothing usable is left.
std::optional<std::string> folder_name(std::string_view url);
Result<Target> target(const std::filesystem::path& parent, std::string_view name);
std::optional<Progress> parse_progress(std::string_view line);
Result<std::vector<GhRepo>> parse_repos(std::string_view output);

Awaitable<Result<std::filesystem::path>> clone_url(std::filesystem::path parent, std::string name,
                                                   std::string url, process::Cancel cancel,
                                                   ProgressSink progress);
Awaitable<Result<std::filesystem::path>> clone_github(std::filesystem::path parent,
                                                      std::string name, std::string repo,
                                                      AccountEnv account, process::Cancel cancel,
                                                      ProgressSink progress);
// Runs a prepared clone command into the target; after any failure removes
// what the clone made there and nothing else.
Awaitable<Result<std::filesystem::path>> run_clone(process::ToolCommand command, Target target,
                                                   process::Cancel cancel, ProgressSink progress);

}  // namespace vem::core::git::clone
