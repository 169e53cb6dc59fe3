#include <algorithm>

#include <asio/awaitable.hpp>
#include <fmt/format.h>

#include "core/git/git_command.h"
#include "core/git/git_text.h"
#include "core/git/log.h"
#include "core/git/stage.h"
#include "core/git/validate.h"
#include "core/unicode/utf8.h"

namespace vem::core::git::log {
namespace {

bool present(const std::optional<std::string>& text) {
  return text && !text->empty();
}

bool head_has_no_commits(std::string_view error) {
  for (const std::string_view phrase :
       {"does not have any commits", "bad default revision", "ambiguous argument 'HEAD'"}) {
    if (error.find(phrase) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace

asio::awaitable<Result<LabelMap>> ref_labels(std::filesystem::path root) {
  ToolCommand output_command =
      git(root).args({"for-each-ref",
                      "--format=%(objectname)%00%(*objectname)%00%(refname)%00%(HEAD)%00%("
                      "symref)",
                      "refs/heads", "refs/remotes", "refs/tags"});
  auto output = co_await std::move(output_command).run();
  if (!output) co_return fail(output.error());
  LabelMap map;
  bool has_current = false;
  const std::string text = unicode::to_valid_utf8(output->stdout_bytes);
  for (const std::string_view line : split_lines(text)) {
    const auto fields = split_all(line, '\0');
    if (fields.size() != 5 || !fields[4].empty()) continue;
    const std::string commit(fields[1].empty() ? fields[0] : fields[1]);
    const std::string_view ref = fields[2];
    RefLabel label;
    if (starts_with(ref, "refs/heads/")) {
      const bool current = fields[3] == "*";
      has_current = has_current || current;
      label = Branch{std::string(ref.substr(11)), current};
    } else if (starts_with(ref, "refs/remotes/")) {
      label = Remote{std::string(ref.substr(13))};
    } else if (starts_with(ref, "refs/tags/")) {
      label = Tag{std::string(ref.substr(10))};
    } else {
      continue;
    }
    map[commit].push_back(std::move(label));
  }
  if (!has_current) {
    ToolCommand head_command = git(root).args({"rev-parse", "--verify", "--quiet", "HEAD"});
    auto head = co_await std::move(head_command).output();
    if (!head) co_return fail(head.error());
    const std::string id = lossy_trimmed(head->stdout_bytes);
    if (head->success() && !id.empty()) {
      auto& labels = map[id];
      labels.insert(labels.begin(), Head{});
    }
  }
  for (auto& [id, labels] : map)
    std::stable_sort(labels.begin(), labels.end());
  co_return map;
}

asio::awaitable<Result<std::vector<LogCommit>>> log_page(std::filesystem::path root,
                                                         std::uint64_t skip, std::uint64_t limit,
                                                         LogFilter filter) {
  for (const std::string& revision : filter.revisions) {
    if (Status ok = validate_revision(revision); !ok) co_return fail(ok.error());
  }
  ToolCommand command =
      git(root).args({"log", "-z", "--topo-order", "--no-show-signature",
                      "--format=%H%x00%P%x00%an%x00%ae%x00%at%x00%s",
                      fmt::format("--skip={}", skip), fmt::format("--max-count={}", limit)});
  if (present(filter.message)) {
    command = std::move(command).args(
        {"--regexp-ignore-case", "--fixed-strings", "--grep=" + *filter.message});
  }
  if (present(filter.author)) {
    // git reads patterns as basic regular expressions, where "\\+" is an
    // operator, and --fixed-strings applies to the author pattern as well:
    // the escaped text is read as an extended expression, and with a message
    // filter the text is matched as it stands, so a "+" is always a plus.
    if (present(filter.message)) {
      command = std::move(command).arg("--author=" + *filter.author);
    } else {
      command = std::move(command).args(
          {"--author=" + escape_regex(*filter.author), "--extended-regexp"});
    }
    command = std::move(command).arg(std::string("--regexp-ignore-case"));
  }
  if (!filter.revisions.empty()) {
    command = std::move(command).arg(std::string("--end-of-options")).args(filter.revisions);
  } else {
    command = std::move(command).args({"--branches", "--remotes", "--tags"});
    auto head = co_await stage::has_head(root);
    if (!head) co_return fail(head.error());
    if (*head) {
      command = std::move(command).arg(std::string("HEAD"));
    } else {
      ToolCommand refs_command =
          git(root).args({"for-each-ref", "--count=1", "refs/heads", "refs/remotes", "refs/tags"});
      auto refs = co_await std::move(refs_command).run();
      if (!refs) co_return fail(refs.error());
      if (refs->stdout_bytes.empty()) co_return std::vector<LogCommit>{};
    }
  }
  command = std::move(command).arg(std::string("--"));
  if (filter.path) {
    if (Status ok = validate_rel_path(*filter.path); !ok) co_return fail(ok.error());
    command = std::move(command).env("GIT_LITERAL_PATHSPECS", "1").arg(*filter.path);
  }
  auto output = co_await std::move(command).output();
  if (!output) co_return fail(output.error());
  if (output->success()) {
    auto labels = co_await ref_labels(root);
    if (!labels) co_return fail(labels.error());
    co_return parse_log(output->stdout_bytes, *labels);
  }
  std::string error = output->stderr_lossy();
  if (head_has_no_commits(error)) co_return std::vector<LogCommit>{};
  co_return fail(CoreError::ToolFailed{"git", std::move(error)});
}

asio::awaitable<Result<std::optional<std::string>>> resolve_commit(std::filesystem::path root,
                                                                   std::string text) {
  const std::string revision = lossy_trimmed(text);
  if (Status ok = validate_revision(revision); !ok) co_return fail(ok.error());
  ToolCommand output_command = git(root).args(
      {"rev-parse", "--verify", "--quiet", "--end-of-options", revision + "^{commit}"});
  auto output = co_await std::move(output_command).output();
  if (!output) co_return fail(output.error());
  if (!output->success()) co_return std::nullopt;
  std::string id = lossy_trimmed(output->stdout_bytes);
  if (!is_commit_id(id)) co_return std::nullopt;
  co_return id;
}

asio::awaitable<Result<std::vector<ChangedFile>>> changed_files(std::filesystem::path root,
                                                                std::string from, std::string to) {
  if (Status ok = validate_revision(from); !ok) co_return fail(ok.error());
  if (Status ok = validate_revision(to); !ok) co_return fail(ok.error());
  ToolCommand output_command =
      git(root).args({"diff", "--no-color", "--no-ext-diff", "-z", "-M", "--name-status",
                      "--end-of-options", from, to, "--"});
  auto output = co_await std::move(output_command).run();
  if (!output) co_return fail(output.error());
  co_return parse_name_status(output->stdout_bytes);
}

asio::awaitable<Result<std::vector<ChangedFile>>> changed_files_to_worktree(
    std::filesystem::path root, std::string base) {
  if (Status ok = validate_revision(base); !ok) co_return fail(ok.error());
  ToolCommand output_command = git(root).args({"diff", "--no-color", "--no-ext-diff", "-z", "-M",
                                               "--name-status", "--end-of-options", base, "--"});
  auto output = co_await std::move(output_command).run();
  if (!output) co_return fail(output.error());
  co_return parse_name_status(output->stdout_bytes);
}

}  // namespace vem::core::git::log
