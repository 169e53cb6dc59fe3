#include "core/git/sequencer.h"

#include <asio/awaitable.hpp>
#include <fmt/format.h>

#include "core/git/git_text.h"
#include "core/git/ops_advice.h"
#include "core/git/rebase_plan.h"
#include "core/git/validate.h"
#include "core/unicode/utf8.h"

namespace vem::core::git::ops {
namespace {

std::string join_first(const std::vector<std::string>& paths, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < paths.size() && i < count; ++i) {
    if (i > 0) text += ", ";
    text += paths[i];
  }
  return text;
}

Completion fixed(std::string text) {
  return [text = std::move(text)](const ToolOutput&) { return text; };
}

}  // namespace

asio::awaitable<Result<state::RepoState>> ensure_idle(std::filesystem::path root) {
  auto repo = co_await state::repo_state(root);
  if (!repo) co_return fail(repo.error());
  if (repo->index_locked) {
    co_return fail(invalid(fmt::format(
        "Another Git process is using the repository ({} exists). Wait for it to finish; if none "
        "is running, remove the file yourself. vemi never removes it.",
        (repo->git_dir / "index.lock").string())));
  }
  if (repo->operation) {
    co_return fail(invalid(fmt::format("{} is not finished. Continue or abort it first.",
                                       repo->operation->describe())));
  }
  co_return repo;
}

asio::awaitable<Result<std::vector<std::string>>> conflicted_paths(std::filesystem::path root) {
  ToolCommand command = git(root).args({"diff", "--name-only", "--diff-filter=U", "-z"});
  auto output = co_await std::move(command).run();
  if (!output) co_return fail(output.error());
  std::vector<std::string> paths;
  const std::string text = unicode::to_valid_utf8(output->stdout_bytes);
  for (const std::string_view path : split_nul(text)) {
    if (path.empty() || (!paths.empty() && paths.back() == path)) continue;
    paths.emplace_back(path);
  }
  co_return paths;
}

asio::awaitable<Status> require_resolved(std::filesystem::path root) {
  auto paths = co_await conflicted_paths(root);
  if (!paths) co_return fail(paths.error());
  if (paths->empty()) co_return Status{};
  co_return fail(invalid(fmt::format("Resolve the conflicts first ({} left: {}).", paths->size(),
                                     join_first(*paths, 5))));
}

asio::awaitable<Result<Outcome>> run_and_inspect(std::filesystem::path root, ToolCommand command,
                                                 Completion completion) {
  auto output = co_await run_op(std::move(command));
  auto repo = co_await state::repo_state(root);
  if (!repo) co_return fail(repo.error());
  if (!repo->operation) {
    if (!output) co_return fail(output.error());
    co_return Outcome{Finished{completion(*output)}};
  }
  std::string message;
  if (output) {
    message = output->stderr_lossy();
  } else if (const auto* failed = output.error().get<CoreError::ToolFailed>()) {
    message = failed->detail;
  } else {
    message = output.error().to_string();
  }
  auto paths = co_await conflicted_paths(root);
  if (!paths) co_return fail(paths.error());
  co_return Outcome{Stopped{std::move(message), std::move(*paths), std::move(*repo->operation)}};
}

asio::awaitable<Result<Outcome>> continue_operation(std::filesystem::path root) {
  auto repo = co_await state::repo_state(root);
  if (!repo) co_return fail(repo.error());
  if (!repo->operation) co_return fail(invalid("Git is not in the middle of anything."));
  const state::Operation& operation = *repo->operation;
  if (operation.is<state::ApplyMailbox>() || operation.is<state::Bisect>()) {
    co_return fail(invalid(fmt::format("{} is continued from a terminal.", operation.describe())));
  }
  if (Status ok = co_await require_resolved(root); !ok) co_return fail(ok.error());
  std::string_view subcommand;
  std::string finished;
  if (operation.is<state::Merge>()) {
    subcommand = "merge";
    finished = "Merge committed";
  } else if (operation.is<state::CherryPick>()) {
    subcommand = "cherry-pick";
    finished = "Cherry-pick finished";
  } else if (operation.is<state::Revert>()) {
    subcommand = "revert";
    finished = "Revert finished";
  } else {
    auto again = co_await state::repo_state(root);
    if (!again) co_return fail(again.error());
    if (auto reword = pending_reword(*again)) {
      Status applied = co_await apply_reword(root, *again, reword->first, reword->second);
      if (!applied) co_return fail(applied.error());
    }
    ToolCommand command = seq_op(root).args({"rebase", "--continue"});
    auto outcome = co_await run_and_inspect(root, std::move(command), fixed("Rebase finished"));
    if (!outcome) co_return outcome;
    co_return co_await finish_rewords(std::move(*outcome), root);
  }
  ToolCommand command = seq_op(root).args({subcommand, "--continue"});
  co_return co_await run_and_inspect(root, std::move(command), fixed(std::move(finished)));
}

asio::awaitable<Status> apply_reword(std::filesystem::path root, state::RepoState repo,
                                     std::string commit, std::filesystem::path message_file) {
  ToolCommand read_head = git(root).args({"rev-parse", "--verify", "-q", "HEAD"});
  auto head = co_await std::move(read_head).run();
  if (!head) co_return fail(head.error());
  const std::string head_id = lossy_trimmed(head->stdout_bytes);
  const std::string amend =
      state::read(repo.git_dir / "rebase-merge", "amend").value_or(std::string());
  if (amend.empty() || amend != head_id) {
    if (!is_commit_id(commit)) co_return fail(invalid(fmt::format("invalid commit: {}", commit)));
    ToolCommand make = git_op(root).args({"commit", "--allow-empty", "--no-edit", "-C", commit});
    auto made = co_await run_op(std::move(make));
    if (!made) co_return fail(made.error());
  }
  ToolCommand reword =
      git_op(root).args({"commit", "--amend", "--only", "--allow-empty", "--cleanup=whitespace",
                         "--file=" + message_file.string()});
  auto amended = co_await run_op(std::move(reword));
  if (!amended) co_return fail(amended.error());
  std::error_code ignored;
  std::filesystem::remove(message_file, ignored);
  co_return Status{};
}

asio::awaitable<Result<Outcome>> finish_rewords(Outcome outcome, std::filesystem::path root) {
  for (;;) {
    auto repo = co_await state::repo_state(root);
    if (!repo) co_return fail(repo.error());
    if (std::holds_alternative<Finished>(outcome)) {
      std::error_code ignored;
      std::filesystem::remove_all(repo->git_dir / "vemi-reword", ignored);
      co_return outcome;
    }
    if (!std::get<Stopped>(outcome).conflicts.empty()) co_return outcome;
    auto reword = pending_reword(*repo);
    if (!reword) co_return outcome;
    Status applied = co_await apply_reword(root, *repo, reword->first, reword->second);
    if (!applied) co_return fail(applied.error());
    ToolCommand command = seq_op(root).args({"rebase", "--continue"});
    auto next = co_await run_and_inspect(root, std::move(command), fixed("Rebase finished"));
    if (!next) co_return next;
    outcome = std::move(*next);
  }
}

asio::awaitable<Result<bool>> is_ancestor(std::filesystem::path root, std::string ancestor,
                                          std::string descendant) {
  // "--end-of-options" keeps a revision that starts with "-" from being read
  // as an option; such a revision names no commit, which answers false.
  ToolCommand command =
      git(root).args({"merge-base", "--is-ancestor", "--end-of-options", ancestor, descendant});
  auto output = co_await std::move(command).output();
  if (!output) co_return fail(output.error());
  co_return output->success();
}

asio::awaitable<Result<std::string>> commit_of(std::filesystem::path root, std::string revision) {
  if (Status ok = validate_revision(revision); !ok) co_return fail(ok.error());
  ToolCommand command = git(root).args(
      {"rev-parse", "--verify", "--quiet", "--end-of-options", revision + "^{commit}"});
  auto output = co_await std::move(command).output();
  if (!output) co_return fail(output.error());
  std::string id = lossy_trimmed(output->stdout_bytes);
  if (!output->success() || !is_commit_id(id)) {
    co_return fail(invalid(fmt::format("There is no commit called '{}'.", revision)));
  }
  co_return id;
}

asio::awaitable<Result<std::uint64_t>> rev_count(std::filesystem::path root,
                                                 std::vector<std::string> args) {
  ToolCommand command = git(root).args({"rev-list", "--count"}).args(std::move(args));
  auto output = co_await std::move(command).run();
  if (!output) co_return fail(output.error());
  co_return parse_u64(lossy_trimmed(output->stdout_bytes)).value_or(0);
}

std::vector<std::string> unmerged_exclusions(std::string_view listing,
                                             std::string_view branch_ref) {
  std::vector<std::string> exclusions;
  for (const std::string_view line : split_lines(listing)) {
    if (line.empty() || line == branch_ref || line.ends_with("/HEAD")) continue;
    exclusions.push_back("^" + std::string(line));
  }
  return exclusions;
}

}  // namespace vem::core::git::ops
