#include "workbench/git/git_load.h"

#include <chrono>

#include <asio/awaitable.hpp>

#include "core/git/git_command.h"
#include "core/git/status.h"
#include "core/log/log.h"
#include "core/process/tool_command.h"
#include "core/unicode/trim.h"
#include "core/unicode/utf8.h"
#include "core/workspace/canonical_path.h"

namespace vem::workbench::git {
namespace {

constexpr std::string_view kGitLoadTarget = "vem_workbench::git";
constexpr std::size_t kMostTrackedIgnored = 10000;

std::vector<std::string> tracked_ignored_names(std::string_view output) {
  std::vector<std::string> names;
  std::size_t looked = 0;
  while (!output.empty() && looked < kMostTrackedIgnored) {
    const std::size_t end = output.find('\0');
    const std::string_view piece = output.substr(0, end);
    output = end == std::string_view::npos ? std::string_view() : output.substr(end + 1);
    if (piece.empty()) continue;
    ++looked;
    if (core::unicode::is_valid_utf8(piece)) names.emplace_back(piece);
  }
  return names;
}

std::string prefix_within(const std::filesystem::path& root, const std::filesystem::path& folder) {
  auto inside = folder.begin();
  for (auto part = root.begin(); part != root.end(); ++part, ++inside) {
    if (part->empty()) continue;  // a trailing separator
    if (inside == folder.end() || *inside != *part) return {};
  }
  std::string prefix;
  for (; inside != folder.end(); ++inside) {
    if (inside->empty()) continue;
    if (!prefix.empty()) prefix += '/';
    prefix += core::unicode::to_valid_utf8(inside->native());
  }
  return prefix;
}

}  // namespace

std::string git_version_text(std::string_view output) {
  std::string_view text = core::unicode::trim_white_space(output);
  constexpr std::string_view kPrefix = "git version ";
  while (text.starts_with(kPrefix))
    text.remove_prefix(kPrefix.size());
  return std::string(text);
}

asio::awaitable<core::Result<std::optional<std::pair<std::filesystem::path, std::string>>>>
repo_for(std::filesystem::path folder) {
  auto found = co_await core::git::repo_root(folder);
  if (!found) co_return core::fail(found.error());
  if (!*found) co_return std::nullopt;
  std::filesystem::path root = core::workspace::canonical_path(**found).value_or(**found);
  std::string prefix = prefix_within(root, folder);
  co_return std::make_pair(std::move(root), std::move(prefix));
}

asio::awaitable<Loaded> load(std::filesystem::path root, bool probe) {
  const auto started = std::chrono::steady_clock::now();
  Loaded loaded;
  bool runs = true;
  if (probe) {
    core::process::ToolCommand version_query =
        core::process::ToolCommand("git").arg(std::string("--version"));
    auto version = co_await std::move(version_query).run();
    runs = version.has_value();
    if (version) {
      loaded.probe.emplace(git_version_text(version->stdout_lossy()), true);
    } else {
      loaded.probe.emplace(std::nullopt, false);
    }
  }
  if (runs) {
    auto repository = co_await repo_for(root);
    if (!repository) {
      loaded.status = repository.error().to_string();
    } else if (*repository) {
      auto status = co_await core::git::status((*repository)->first);
      if (!status) {
        loaded.status = status.error().to_string();
      } else {
        loaded.status = WorkspaceStatus{std::move(*status), std::move((*repository)->first),
                                        std::move((*repository)->second)};
        core::process::ToolCommand listing = core::git::git(root).args(
            {"ls-files", "-z", "--cached", "--ignored", "--exclude-standard"});
        auto listed = co_await std::move(listing).run();
        if (listed) {
          loaded.tracked_ignored = tracked_ignored_names(listed->stdout_bytes);
        } else {
          core::log::debug(kGitLoadTarget, "cannot list tracked ignored files",
                           {core::log::field("error", listed.error())});
        }
      }
    }
  }
  const auto elapsed = std::chrono::steady_clock::now() - started;
  loaded.elapsed = std::max(std::chrono::nanoseconds(0),
                            std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed));
  co_return loaded;
}

}  // namespace vem::workbench::git
