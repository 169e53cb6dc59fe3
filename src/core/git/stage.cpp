#include "core/git/stage.h"

#include <algorithm>
#include <cerrno>

#include <asio/awaitable.hpp>
#include <fcntl.h>

#include "core/git/git_command.h"
#include "core/git/git_dir_file.h"
#include "core/git/git_text.h"
#include "core/git/ops_advice.h"
#include "core/git/validate.h"
#include "core/os/fd_io.h"
#include "core/os/unique_fd.h"
#include "core/workspace/file_version.h"

namespace vem::core::git::stage {
namespace {

ToolCommand diff_base(const std::filesystem::path& root, bool renames) {
  return diff_cmd(root)
      .env("GIT_LITERAL_PATHSPECS", "1")
      .args({"diff", "--no-color", "--no-ext-diff", "--no-textconv",
             renames ? "-M" : "--no-renames", "--src-prefix=a/", "--dst-prefix=b/",
             "--ignore-submodules=all", "-U3"});
}

Status check_paths(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    if (Status ok = validate_rel_path(path); !ok) return ok;
  }
  return {};
}

asio::awaitable<Status> run_with_paths(std::filesystem::path root, ToolCommand command,
                                       std::vector<std::string> paths) {
  auto dir = co_await git_dir(root);
  if (!dir) co_return fail(dir.error());
  auto file = GitDirFile::paths(*dir, paths);
  if (!file) co_return fail(file.error());
  auto output = co_await run_op(std::move(command).args(file->pathspec_args()));
  if (!output) co_return fail(output.error());
  co_return Status{};
}

}  // namespace

Result<std::optional<std::string>> worktree_hash(const std::filesystem::path& root,
                                                 std::string_view path) {
  if (Status ok = validate_rel_path(path); !ok) return fail(ok.error());
  const std::filesystem::path file = root / path;
  os::UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) {
    if (errno == ENOENT) return std::nullopt;
    return fail(CoreError::from_errno(errno));
  }
  auto bytes = os::read_all(fd.get());
  if (!bytes) return fail(bytes.error());
  return workspace::content_hash(*bytes);
}

asio::awaitable<Result<DiffSnapshot>> file_diff(std::filesystem::path root, std::string path,
                                                DiffKind kind) {
  if (Status ok = validate_rel_path(path); !ok) co_return fail(ok.error());
  ToolCommand command = diff_base(root, false);
  switch (kind) {
    case DiffKind::Unstaged:
      command = std::move(command).args({"--", path});
      break;
    case DiffKind::Staged:
      command = std::move(command).args({"--cached", "--", path});
      break;
    case DiffKind::Untracked:
      command = std::move(command).args({"--no-index", "--", "/dev/null", path});
      break;
    case DiffKind::Revisions:
      co_return fail(ops::invalid("use revision_diff for two revisions"));
  }
  auto output = co_await std::move(command).output();
  if (!output) co_return fail(output.error());
  const bool ok = output->code == 0 || (kind == DiffKind::Untracked && output->code == 1);
  if (!ok) co_return fail(CoreError::ToolFailed{"git", output->stderr_lossy()});
  auto parsed = patch::parse_file_diff(output->stdout_bytes);
  if (!parsed) co_return fail(parsed.error());
  if (kind == DiffKind::Untracked && *parsed) {
    (*parsed)->old_path = path;
    (*parsed)->new_path = path;
  }
  co_return DiffSnapshot{std::move(path), std::move(output->stdout_bytes), std::move(*parsed),
                         kind};
}

asio::awaitable<Result<DiffSnapshot>> revision_diff(std::filesystem::path root, std::string base,
                                                    std::optional<std::string> second,
                                                    std::string path,
                                                    std::optional<std::string> old_path) {
  if (Status ok = validate_revision(base); !ok) co_return fail(ok.error());
  if (second) {
    if (Status ok = validate_revision(*second); !ok) co_return fail(ok.error());
  }
  if (Status ok = validate_rel_path(path); !ok) co_return fail(ok.error());
  if (old_path) {
    if (Status ok = validate_rel_path(*old_path); !ok) co_return fail(ok.error());
  }
  ToolCommand command = diff_base(root, true).args({"--end-of-options", base});
  if (second) command = std::move(command).arg(*second);
  command = std::move(command).args({"--", path});
  if (old_path && *old_path != path) command = std::move(command).arg(*old_path);
  auto output = co_await std::move(command).run();
  if (!output) co_return fail(output.error());
  auto files = patch::parse_diffs(output->stdout_bytes);
  if (!files) co_return fail(files.error());
  std::optional<patch::FileDiff> diff;
  for (auto& file : *files) {
    if (file.new_path == path || file.old_path == path) {
      diff = std::move(file);
      break;
    }
  }
  co_return DiffSnapshot{std::move(path), std::move(output->stdout_bytes), std::move(diff),
                         DiffKind::Revisions};
}

asio::awaitable<Status> stage_paths(std::filesystem::path root, std::vector<std::string> paths) {
  if (paths.empty()) co_return Status{};
  if (Status ok = check_paths(paths); !ok) co_return ok;
  ToolCommand command = literal(root).args({"add", "--all"});
  co_return co_await run_with_paths(root, std::move(command), std::move(paths));
}

asio::awaitable<Status> unstage_paths(std::filesystem::path root, std::vector<std::string> paths) {
  if (paths.empty()) co_return Status{};
  if (Status ok = check_paths(paths); !ok) co_return ok;
  auto head = co_await has_head(root);
  if (!head) co_return fail(head.error());
  ToolCommand command =
      *head ? literal(root).args({"restore", "--staged"})
            : literal(root).args({"rm", "--cached", "-r", "-q", "--ignore-unmatch"});
  co_return co_await run_with_paths(root, std::move(command), std::move(paths));
}

asio::awaitable<Status> apply_lines(std::filesystem::path root, DiffSnapshot snapshot,
                                    std::vector<patch::LineChoice> chosen, LineAction action) {
  const bool suits = action == LineAction::Unstage ? snapshot.kind == DiffKind::Staged
                                                   : snapshot.kind == DiffKind::Unstaged ||
                                                         snapshot.kind == DiffKind::Untracked;
  if (!suits) co_return fail(ops::invalid("These lines cannot be changed that way."));
  if (!snapshot.diff) co_return fail(ops::invalid("The file has no changes."));
  auto fresh = co_await file_diff(root, snapshot.path, snapshot.kind);
  if (!fresh) co_return fail(fresh.error());
  if (fresh->text != snapshot.text) co_return fail(CoreError::ChangedOnDisk{});

  const patch::FileDiff& diff = *snapshot.diff;
  bool whole = false;
  if (diff.status != patch::FileStatus::Changed) {
    whole = true;
    for (const auto& choice : patch::all_selection(diff)) {
      if (std::find(chosen.begin(), chosen.end(), choice) == chosen.end()) whole = false;
    }
  }
  if (action == LineAction::Discard && snapshot.kind == DiffKind::Untracked) {
    co_return fail(ops::invalid(
        "A new file is not discarded line by line: delete it from the project instead."));
  }
  if (whole) {
    switch (action) {
      case LineAction::Stage:
        co_return co_await stage_paths(root, std::vector<std::string>(1, snapshot.path));
      case LineAction::Unstage:
        co_return co_await unstage_paths(root, std::vector<std::string>(1, snapshot.path));
      case LineAction::Discard: {
        ToolCommand restore = literal(root).args({"restore", "--worktree", "--", snapshot.path});
        auto output = co_await run_op(std::move(restore));
        if (!output) co_return fail(output.error());
        co_return Status{};
      }
    }
  }
  const bool reverse = action != LineAction::Stage;
  auto patch_text = patch::build_partial_patch(diff, chosen, reverse);
  if (!patch_text) co_return fail(patch_text.error());
  if (!*patch_text) co_return fail(ops::invalid("No changed line is selected."));
  ToolCommand command = git_op(root).args({"apply", "--whitespace=nowarn"});
  if (action == LineAction::Stage) command = std::move(command).arg(std::string("--cached"));
  if (action == LineAction::Unstage) command = std::move(command).args({"--cached", "-R"});
  if (action == LineAction::Discard) command = std::move(command).arg(std::string("-R"));
  auto dir = co_await git_dir(root);
  if (!dir) co_return fail(dir.error());
  auto file = GitDirFile::write(*dir, "patch", **patch_text);
  if (!file) co_return fail(file.error());
  auto output = co_await run_op(std::move(command).arg(file->path().string()));
  if (!output) {
    const auto* failed = output.error().get<CoreError::ToolFailed>();
    if (failed != nullptr && failed->detail.find("patch does not apply") != std::string::npos) {
      co_return fail(CoreError::ToolFailed{
          "git",
          "The file changed while the patch was applied; nothing was changed. Look at the change "
          "again.\n" +
              failed->detail});
    }
    co_return fail(output.error());
  }
  co_return Status{};
}

asio::awaitable<Result<bool>> has_conflicts(std::filesystem::path root) {
  ToolCommand output_command = git(root).args({"ls-files", "--unmerged", "-z"});
  auto output = co_await std::move(output_command).run();
  if (!output) co_return fail(output.error());
  co_return !output->stdout_bytes.empty();
}

asio::awaitable<Result<bool>> has_head(std::filesystem::path root) {
  ToolCommand output_command =
      git(root).args({"rev-parse", "--verify", "--quiet", "HEAD^{commit}"});
  auto output = co_await std::move(output_command).output();
  if (!output) co_return fail(output.error());
  co_return output->success();
}

}  // namespace vem::core::git::stage
