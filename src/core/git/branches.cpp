#include "core/git/branches.h"

#include <algorithm>
#include <chrono>

#include <asio/awaitable.hpp>
#include <fmt/format.h>

#include "core/git/git_command.h"
#include "core/git/git_text.h"
#include "core/git/ops_advice.h"
#include "core/git/validate.h"
#include "core/unicode/trim.h"
#include "core/unicode/utf8.h"

namespace vem::core::git {
namespace {

using namespace std::chrono_literals;

std::uint32_t track_count(std::string_view tracking, std::string_view word) {
  std::size_t start = 0;
  while (start <= tracking.size()) {
    std::size_t end = tracking.find(", ", start);
    if (end == std::string_view::npos) end = tracking.size();
    const std::string_view part = tracking.substr(start, end - start);
    if (starts_with(part, word)) {
      return parse_u32(unicode::trim_white_space(part.substr(word.size()))).value_or(0);
    }
    if (end == tracking.size()) break;
    start = end + 2;
  }
  return 0;
}

std::vector<std::string> remote_names(std::string_view output) {
  std::vector<std::string> names;
  const std::string text = unicode::to_valid_utf8(output);
  for (const std::string_view line : split_lines(text)) {
    const std::string_view name = unicode::trim_white_space(line);
    if (!name.empty()) names.emplace_back(name);
  }
  return names;
}

// The remote whose name followed by "/" leaves the shortest rest of `name`.
std::optional<RemoteBranch> choose_remote(const std::vector<std::string>& remotes,
                                          std::string_view name) {
  std::optional<RemoteBranch> best;
  for (const std::string& remote : remotes) {
    if (name.size() <= remote.size() + 1 || !starts_with(name, remote) ||
        name[remote.size()] != '/') {
      continue;
    }
    std::string rest(name.substr(remote.size() + 1));
    if (!best || rest.size() < best->second.size()) best = RemoteBranch{remote, std::move(rest)};
  }
  return best;
}

asio::awaitable<Result<std::vector<std::string>>> list_remotes(const std::filesystem::path& root) {
  ToolCommand output_command = git(root).args({"remote"});
  auto output = co_await std::move(output_command).run();
  if (!output) co_return fail(output.error());
  co_return remote_names(output->stdout_bytes);
}

}  // namespace

Result<std::string> BranchRef::refname() const {
  if (Status ok = validate_branch_name(name); !ok) return fail(ok.error());
  return fmt::format("refs/{}/{}", remote ? "remotes" : "heads", name);
}

std::vector<Branch> parse_branches(std::string_view text) {
  std::vector<Branch> list;
  for (const std::string_view line : split_lines(text)) {
    const auto parts = split_all(line, '\0');
    if (parts.size() < 6) continue;
    const std::string_view ref = parts[0];
    if (!parts[2].empty() || ref.size() <= 10) continue;
    Branch branch;
    if (starts_with(ref, "refs/heads/")) {
      branch.name = std::string(ref.substr(11));
    } else if (ref.size() >= 13 && starts_with(ref, "refs/remotes/")) {
      branch.name = std::string(ref.substr(13));
      branch.remote = true;
    } else {
      continue;
    }
    branch.is_head = parts[1] == "*";
    if (!branch.remote && !parts[3].empty()) branch.upstream = std::string(parts[3]);
    std::string_view tracking = parts[4];
    while (!tracking.empty() && (tracking.front() == '[' || tracking.front() == ']')) {
      tracking.remove_prefix(1);
    }
    while (!tracking.empty() && (tracking.back() == '[' || tracking.back() == ']')) {
      tracking.remove_suffix(1);
    }
    branch.ahead = track_count(tracking, "ahead ");
    branch.behind = track_count(tracking, "behind ");
    branch.gone = tracking == "gone";
    branch.date = parse_i64(unicode::trim_white_space(parts[5])).value_or(0);
    list.push_back(std::move(branch));
  }
  return list;
}

std::vector<std::string> recent_branches(std::string_view reflog, const std::vector<Branch>& list) {
  constexpr std::string_view kPrefix = "checkout: moving from ";
  std::vector<std::string> recent;
  const auto eligible = [&](std::string_view name) {
    const bool listed = std::any_of(list.begin(), list.end(), [&](const Branch& b) {
      return b.name == name && !b.remote && !b.is_head;
    });
    return listed && std::find(recent.begin(), recent.end(), name) == recent.end();
  };
  for (const std::string_view line : split_lines(reflog)) {
    if (!starts_with(line, kPrefix)) continue;
    const std::string_view rest = line.substr(kPrefix.size());
    const auto to = rest.rfind(" to ");
    if (to == std::string_view::npos) continue;
    for (const std::string_view name : {rest.substr(to + 4), rest.substr(0, to)}) {
      if (eligible(name)) recent.emplace_back(name);
    }
    if (recent.size() >= kMaxRecentBranches) break;
  }
  if (recent.size() > kMaxRecentBranches) recent.resize(kMaxRecentBranches);
  return recent;
}

asio::awaitable<Result<Branches>> branches(std::filesystem::path root) {
  ToolCommand output_command =
      git(root).args({"for-each-ref", "--sort=refname",
                      "--format=%(refname)%00%(HEAD)%00%(symref)%00%(upstream:short)%00%(upstream:"
                      "track)%00%(committerdate:unix)",
                      "refs/heads", "refs/remotes"});
  auto output = co_await std::move(output_command).run();
  if (!output) co_return fail(output.error());
  Branches result;
  result.branches = parse_branches(unicode::to_valid_utf8(output->stdout_bytes));
  std::stable_sort(result.branches.begin(), result.branches.end(),
                   [](const Branch& a, const Branch& b) { return !a.remote && b.remote; });
  ToolCommand reflog_command =
      git(root).args({"reflog", "show", "--format=%gs", "-n", "500", "HEAD"});
  auto reflog = co_await std::move(reflog_command).output();
  std::string reflog_text;
  if (reflog && reflog->success()) reflog_text = unicode::to_valid_utf8(reflog->stdout_bytes);
  result.recent = recent_branches(reflog_text, result.branches);
  co_return result;
}

asio::awaitable<Result<std::optional<std::string>>> current_branch(std::filesystem::path root) {
  ToolCommand output_command = git(root).args({"symbolic-ref", "--quiet", "--short", "HEAD"});
  auto output = co_await std::move(output_command).output();
  if (!output) co_return fail(output.error());
  if (!output->success()) co_return std::nullopt;
  std::string name = lossy_trimmed(output->stdout_bytes);
  if (name.empty()) co_return std::nullopt;
  co_return name;
}

asio::awaitable<Result<std::optional<RemoteBranch>>> upstream_of(std::filesystem::path root,
                                                                 std::string branch) {
  if (Status ok = validate_branch_name(branch); !ok) co_return fail(ok.error());
  ToolCommand output_command =
      git(root).args({"for-each-ref", "--format=%(upstream:short)", "refs/heads/" + branch});
  auto output = co_await std::move(output_command).run();
  if (!output) co_return fail(output.error());
  std::string upstream = lossy_trimmed(output->stdout_bytes);
  if (upstream.empty()) co_return std::nullopt;
  auto split = co_await split_remote(root, std::move(upstream));
  if (!split) co_return std::nullopt;
  co_return std::move(*split);
}

asio::awaitable<Result<RemoteBranch>> split_remote(std::filesystem::path root, std::string name) {
  if (Status ok = validate_branch_name(name); !ok) co_return fail(ok.error());
  auto remotes = co_await list_remotes(root);
  if (!remotes) co_return fail(remotes.error());
  auto chosen = choose_remote(*remotes, name);
  if (!chosen) co_return fail(ops::invalid(fmt::format("not a remote branch: {}", name)));
  if (Status ok = validate_branch_name(chosen->second); !ok) co_return fail(ok.error());
  co_return std::move(*chosen);
}

asio::awaitable<Result<std::string>> switch_branch(std::filesystem::path root, BranchRef target) {
  if (Status ok = validate_branch_name(target.name); !ok) co_return fail(ok.error());
  if (!target.remote) {
    ToolCommand switched_command =
        git(root).timeout(300s).args({"switch", "--no-guess", target.name});
    auto switched = co_await std::move(switched_command).run();
    if (!switched) co_return fail(switched.error());
    co_return target.name;
  }
  auto remotes = co_await list_remotes(root);
  if (!remotes) co_return fail(remotes.error());
  auto chosen = choose_remote(*remotes, target.name);
  if (!chosen) co_return fail(ops::invalid(fmt::format("not a remote branch: {}", target.name)));
  std::string local = chosen->second;
  if (Status ok = validate_branch_name(local); !ok) co_return fail(ok.error());
  ToolCommand exists_command =
      git(root).args({"show-ref", "--verify", "--quiet", "refs/heads/" + local});
  auto exists = co_await std::move(exists_command).output();
  if (!exists) co_return fail(exists.error());
  ToolCommand command = git(root).timeout(300s);
  if (exists->success()) {
    command = std::move(command).args({"switch", "--no-guess", local});
  } else {
    command = std::move(command).args(
        {"switch", "--no-guess", "--create", local, "--track", target.name});
  }
  auto switched = co_await std::move(command).run();
  if (!switched) co_return fail(switched.error());
  co_return local;
}

}  // namespace vem::core::git
