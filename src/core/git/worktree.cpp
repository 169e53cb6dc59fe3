#include "core/git/worktree.h"

#include <cerrno>

#include <asio/awaitable.hpp>
#include <fmt/format.h>
#include <sys/stat.h>

#include "core/git/git_command.h"
#include "core/git/git_text.h"
#include "core/git/ops_advice.h"
#include "core/git/validate.h"
#include "core/unicode/utf8.h"

namespace vem::core::git::worktree {
namespace {

std::vector<std::string_view> components(std::string_view path) {
  std::vector<std::string_view> parts;
  for (const std::string_view part : split_all(path, '/')) {
    if (!part.empty()) parts.push_back(part);
  }
  return parts;
}

bool same_path(std::string_view a, std::string_view b) {
  return (!a.empty() && a.front() == '/') == (!b.empty() && b.front() == '/') &&
         components(a) == components(b);
}

bool path_exists(const std::filesystem::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

bool is_lower_commit_id(std::string_view text) {
  if (!is_commit_id(text)) return false;
  for (const char c : text) {
    if (c >= 'A' && c <= 'F') return false;
  }
  return true;
}

}  // namespace

std::vector<WorktreeEntry> parse_list(std::string_view output) {
  std::vector<WorktreeEntry> entries;
  std::optional<WorktreeEntry> open;
  for (const std::string_view raw : split_nul(output)) {
    if (raw.empty()) {
      if (open) entries.push_back(std::move(*open));
      open.reset();
      continue;
    }
    const std::string field = unicode::to_valid_utf8(raw);
    const auto space = field.find(' ');
    const std::string key = field.substr(0, space);
    std::string value = space == std::string::npos ? std::string() : field.substr(space + 1);
    if (key == "worktree") {
      if (open) entries.push_back(std::move(*open));
      open = WorktreeEntry{};
      open->path = std::move(value);
      continue;
    }
    if (!open) continue;
    if (key == "HEAD") {
      open->head = std::move(value);
    } else if (key == "branch") {
      if (starts_with(value, "refs/heads/")) value.erase(0, 11);
      open->branch = std::move(value);
    } else if (key == "locked") {
      open->locked = std::move(value);
    } else if (key == "prunable") {
      open->prunable = std::move(value);
    } else if (key == "bare") {
      open->bare = true;
    } else if (key == "detached") {
      open->detached = true;
    }
  }
  if (open) entries.push_back(std::move(*open));
  return entries;
}

const WorktreeEntry* find_by_path(const std::vector<WorktreeEntry>& entries,
                                  const std::filesystem::path& path) {
  for (const WorktreeEntry& entry : entries) {
    if (same_path(entry.path, path.string())) return &entry;
  }
  return nullptr;
}

asio::awaitable<Result<std::vector<WorktreeEntry>>> list(std::filesystem::path root) {
  ToolCommand command = git(root).args({"worktree", "list", "--porcelain", "-z"});
  auto output = co_await std::move(command).run();
  if (!output) co_return fail(output.error());
  co_return parse_list(output->stdout_bytes);
}

asio::awaitable<Result<std::filesystem::path>> git_dir(std::filesystem::path folder) {
  ToolCommand command = git(folder).args({"rev-parse", "--absolute-git-dir"});
  auto output = co_await std::move(command).run();
  if (!output) co_return fail(output.error());
  std::string dir(trim_ascii_space(output->stdout_bytes));
  if (!starts_with(dir, "/")) {
    co_return fail(CoreError::Message{"git gave a relative Git directory"});
  }
  co_return std::filesystem::path(std::move(dir));
}

asio::awaitable<Result<bool>> branch_exists(std::filesystem::path root, std::string branch) {
  if (Status ok = validate_branch_name(branch); !ok) co_return fail(ok.error());
  ToolCommand command = git(root).args({"show-ref", "--verify", "--quiet", "refs/heads/" + branch});
  auto output = co_await std::move(command).output();
  if (!output) co_return fail(output.error());
  co_return output->success();
}

asio::awaitable<Result<std::string>> branch_commit(std::filesystem::path root, std::string branch) {
  if (Status ok = validate_branch_name(branch); !ok) co_return fail(ok.error());
  ToolCommand command =
      git(root).args({"rev-parse", "--verify", "--quiet", "refs/heads/" + branch + "^{commit}"});
  auto output = co_await std::move(command).output();
  if (!output) co_return fail(output.error());
  std::string id = lossy_trimmed(output->stdout_bytes);
  if (!output->success() || !is_lower_commit_id(id)) {
    co_return fail(ops::invalid("there is no branch called " + branch));
  }
  co_return id;
}

asio::awaitable<Result<bool>> is_ancestor(std::filesystem::path root, std::string ancestor,
                                          std::string descendant) {
  if (Status ok = validate_revision(ancestor); !ok) co_return fail(ok.error());
  if (Status ok = validate_revision(descendant); !ok) co_return fail(ok.error());
  ToolCommand command =
      git(root).args({"merge-base", "--is-ancestor", "--end-of-options", ancestor, descendant});
  auto output = co_await std::move(command).output();
  if (!output) co_return fail(output.error());
  if (output->code == 0) co_return true;
  if (output->code == 1) co_return false;
  co_return fail(CoreError::ToolFailed{"git", output->stderr_lossy()});
}

asio::awaitable<Result<std::uint64_t>> count_between(std::filesystem::path folder, std::string from,
                                                     std::string to) {
  if (Status ok = validate_revision(from); !ok) co_return fail(ok.error());
  if (Status ok = validate_revision(to); !ok) co_return fail(ok.error());
  ToolCommand command =
      git(folder).args({"rev-list", "--count", "--end-of-options", from + ".." + to, "--"});
  auto output = co_await std::move(command).run();
  if (!output) co_return fail(output.error());
  const auto count = parse_u64(lossy_trimmed(output->stdout_bytes));
  if (!count) co_return fail(CoreError::Message{"git rev-list gave no count"});
  co_return *count;
}

asio::awaitable<Status> check_new_path(std::filesystem::path root, std::filesystem::path folder) {
  const std::string text = folder.string();
  if (!starts_with(text, "/")) {
    co_return fail(ops::invalid("the worktree's folder must be an absolute path"));
  }
  if (path_exists(folder)) {
    co_return fail(ops::invalid(text + " exists already; it is never reused"));
  }
  auto entries = co_await list(root);
  if (!entries) co_return fail(entries.error());
  if (find_by_path(*entries, folder) != nullptr) {
    co_return fail(ops::invalid(text + " is registered as a worktree already"));
  }
  co_return Status{};
}

asio::awaitable<Result<Dirt>> dirt(std::filesystem::path folder) {
  ToolCommand command = git(folder).args(
      {"status", "--porcelain=v1", "-z", "--untracked-files=all", "--ignored=matching"});
  auto output = co_await std::move(command).run();
  if (!output) co_return fail(output.error());
  Dirt result;
  const auto records = split_nul(output->stdout_bytes);
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::string_view record = records[i];
    if (record.size() < 4) continue;
    const char x = record[0];
    const char y = record[1];
    if (x == '!' && y == '!') {
      ++result.ignored;
      if (result.ignored_examples.size() < kMaxIgnoredExamples) {
        result.ignored_examples.push_back(unicode::to_valid_utf8(record.substr(3)));
      }
    } else if (x == '?' && y == '?') {
      ++result.untracked;
    } else {
      ++result.changed;
      if (x == 'R' || x == 'C') ++i;
    }
  }
  co_return result;
}

asio::awaitable<Result<Changes>> changes(std::filesystem::path folder, std::string base) {
  Changes result;
  auto files = co_await log::changed_files_to_worktree(folder, base);
  if (!files) co_return fail(files.error());
  result.files = std::move(*files);
  ToolCommand command = git(folder).args({"ls-files", "-z", "--others", "--exclude-standard"});
  auto untracked = co_await std::move(command).run();
  if (!untracked) co_return fail(untracked.error());
  for (const std::string_view path : split_nul(untracked->stdout_bytes)) {
    if (path.empty()) continue;
    if (result.untracked.size() >= kMaxUntrackedPaths) break;
    result.untracked.push_back(unicode::to_valid_utf8(path));
  }
  auto commits = co_await count_between(folder, base, "HEAD");
  if (!commits) co_return fail(commits.error());
  result.commits = *commits;
  auto state = co_await dirt(folder);
  if (!state) co_return fail(state.error());
  result.dirt = std::move(*state);
  co_return result;
}

asio::awaitable<Status> remove(std::filesystem::path root, std::filesystem::path folder,
                               const LeaseProbe& lease) {
  const std::string text = folder.string();
  if (!starts_with(text, "/")) {
    co_return fail(ops::invalid("the worktree's folder must be an absolute path"));
  }
  auto entries = co_await list(root);
  if (!entries) co_return fail(entries.error());
  if (entries->empty()) co_return fail(CoreError::Message{"git lists no worktree"});
  if (same_path(entries->front().path, text)) {
    co_return fail(ops::invalid("the repository's main working tree is never removed"));
  }
  const WorktreeEntry* entry = find_by_path(*entries, folder);
  if (entry == nullptr) {
    if (path_exists(folder))
      co_return fail(ops::invalid(text + " is not a worktree of this repository"));
    co_return Status{};
  }
  if (entry->locked) {
    co_return fail(ops::invalid(text + " is locked in Git (git worktree unlock first)"));
  }
  if (!entry->prunable) {
    auto dir = co_await git_dir(folder);
    if (dir && lease.is_held(*dir)) {
      co_return fail(ops::invalid("an agent is running in " + text + "; end its session first"));
    }
    auto uncommitted = co_await dirt(folder);
    if (!uncommitted) co_return fail(uncommitted.error());
    if (uncommitted->changed + uncommitted->untracked != 0) {
      co_return fail(ops::invalid(fmt::format(
          "{} has uncommitted changes ({} changed, {} untracked); commit or discard them first",
          text, uncommitted->changed, uncommitted->untracked)));
    }
  }
  ToolCommand command = git_op(root).args({"worktree", "remove", "--", text});
  auto output = co_await run_op(std::move(command));
  if (!output) co_return fail(output.error());
  co_return Status{};
}

}  // namespace vem::core::git::worktree
