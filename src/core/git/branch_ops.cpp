#include "core/git/branch_ops.h"

#include <asio/awaitable.hpp>
#include <fmt/format.h>
#include <sys/stat.h>

#include "core/git/git_text.h"
#include "core/git/ops_advice.h"
#include "core/git/validate.h"
#include "core/unicode/trim.h"
#include "core/unicode/utf8.h"

namespace vem::core::git {
namespace {

using namespace branch_op;

asio::awaitable<Result<ToolOutput>> run(ToolCommand command) {
  co_return co_await run_op(std::move(command));
}

std::string ref_display(const std::optional<BranchRef>& base) {
  return base ? base->name : std::string("HEAD");
}

asio::awaitable<Result<std::string>> create(std::filesystem::path root, Create op) {
  if (Status ok = validate_branch_name(op.name); !ok) co_return fail(ok.error());
  std::optional<std::string> start;
  if (op.base) {
    auto refname = op.base->refname();
    if (!refname) co_return fail(refname.error());
    start = std::move(*refname);
  }
  ToolCommand command =
      op.checkout ? git_op(root).args({"switch", "--no-guess", "--no-track", "--create", op.name})
                  : git_op(root).args({"branch", "--no-track", op.name});
  command = std::move(command).args(start);
  auto output = co_await run(std::move(command));
  if (!output) co_return fail(output.error());
  if (op.checkout) {
    co_return fmt::format("Created {} from {} and checked it out", op.name, ref_display(op.base));
  }
  co_return fmt::format("Created {} from {}", op.name, ref_display(op.base));
}

asio::awaitable<Result<std::string>> push(std::filesystem::path root, Push op,
                                          const AccountEnv& account) {
  if (Status ok = validate_branch_name(op.branch); !ok) co_return fail(ok.error());
  if (op.target) {
    if (Status ok = validate_branch_name(*op.target); !ok) co_return fail(ok.error());
    auto split = co_await split_remote(root, *op.target);
    if (!split) co_return fail(split.error());
    ToolCommand command =
        remote_cmd(root, account)
            .args({"push", "--", split->first,
                   fmt::format("refs/heads/{}:refs/heads/{}", op.branch, split->second)});
    auto output = co_await run(std::move(command));
    if (!output) co_return fail(output.error());
    co_return fmt::format("Pushed {} to {}/{}", op.branch, split->first, split->second);
  }
  ToolCommand list = git(root).args({"remote"});
  auto remotes_output = co_await std::move(list).run();
  if (!remotes_output) co_return fail(remotes_output.error());
  std::vector<std::string> remotes;
  const std::string text = unicode::to_valid_utf8(remotes_output->stdout_bytes);
  for (const std::string_view line : split_lines(text)) {
    const std::string_view name = unicode::trim_white_space(line);
    if (!name.empty()) remotes.emplace_back(name);
  }
  std::string remote;
  if (remotes.empty()) {
    co_return fail(ops::invalid("this repository has no remote to push to"));
  } else if (remotes.size() == 1) {
    remote = remotes.front();
  } else if (std::find(remotes.begin(), remotes.end(), "origin") != remotes.end()) {
    remote = "origin";
  } else {
    co_return fail(ops::invalid("several remotes and none is called origin: push from a terminal"));
  }
  ToolCommand command =
      remote_cmd(root, account)
          .args({"push", "--set-upstream", "--", remote,
                 fmt::format("refs/heads/{}:refs/heads/{}", op.branch, op.branch)});
  auto output = co_await run(std::move(command));
  if (!output) co_return fail(output.error());
  co_return fmt::format("Pushed {} to {}/{}", op.branch, remote, op.branch);
}

asio::awaitable<Result<std::string>> add_worktree(std::filesystem::path root, AddWorktree op) {
  const std::string path = op.path.string();
  if (path.empty() || path.front() != '/') {
    co_return fail(ops::invalid("the working tree's folder must be an absolute path"));
  }
  struct stat info {};
  if (::lstat(op.path.c_str(), &info) == 0) {
    co_return fail(ops::invalid(fmt::format("{} exists already", path)));
  }
  ToolCommand command = git_op(root).args({"worktree", "add"});
  if (!op.new_branch) {
    if (op.base.remote) {
      co_return fail(ops::invalid("a working tree of a remote branch needs a local branch"));
    }
    if (Status ok = validate_branch_name(op.base.name); !ok) co_return fail(ok.error());
    command = std::move(command).args({"--", path, op.base.name});
  } else {
    if (Status ok = validate_branch_name(*op.new_branch); !ok) co_return fail(ok.error());
    auto refname = op.base.refname();
    if (!refname) co_return fail(refname.error());
    command = std::move(command).args(
        {op.base.remote ? "--track" : "--no-track", "-b", *op.new_branch, "--", path, *refname});
  }
  auto output = co_await run(std::move(command));
  if (!output) co_return fail(output.error());
  co_return fmt::format("Created the working tree {}", path);
}

asio::awaitable<Result<std::string>> update_project(std::filesystem::path root,
                                                    const AccountEnv& account) {
  ToolCommand fetch = remote_cmd(root, account).args({"fetch", "--all"});
  auto fetched = co_await run(std::move(fetch));
  if (!fetched) co_return fail(fetched.error());
  auto branch = co_await current_branch(root);
  if (!branch) co_return fail(branch.error());
  if (!*branch) co_return std::string("Fetched; HEAD is detached, so no branch was updated");
  auto upstream = co_await upstream_of(root, **branch);
  if (!upstream) co_return fail(upstream.error());
  if (!*upstream) {
    co_return fmt::format("Fetched; {} tracks no remote branch, so it was not updated", **branch);
  }
  ToolCommand pull = remote_cmd(root, account).args({"pull", "--no-edit", "--autostash"});
  auto pulled = co_await run(std::move(pull));
  if (!pulled) co_return fail(pulled.error());
  const auto& [remote, name] = **upstream;
  if (pulled->stdout_bytes.find("Already up to date") != std::string::npos) {
    co_return fmt::format("{} is up to date with {}/{}", **branch, remote, name);
  }
  co_return fmt::format("Updated {} from {}/{}", **branch, remote, name);
}

asio::awaitable<Result<std::string>> checkout_revision(std::filesystem::path root,
                                                       CheckoutRevision op) {
  const std::string revision(unicode::trim_white_space(op.revision));
  if (Status ok = validate_revision(revision); !ok) co_return fail(ok.error());
  ToolCommand verify =
      git(root).args({"rev-parse", "--verify", "--quiet", fmt::format("{}^{{commit}}", revision)});
  auto output = co_await std::move(verify).output();
  if (!output) co_return fail(output.error());
  const std::string id = lossy_trimmed(output->stdout_bytes);
  if (!output->success() || !is_commit_id(id)) {
    co_return fail(
        ops::invalid(fmt::format("There is no tag, branch or commit called '{}'.", revision)));
  }
  ToolCommand command = git_op(root).args({"switch", "--detach", id});
  auto switched = co_await run(std::move(command));
  if (!switched) co_return fail(switched.error());
  co_return fmt::format("Checked out {}; HEAD is detached at {}", revision, id.substr(0, 7));
}

}  // namespace

asio::awaitable<Result<std::string>> branch_op_as(std::filesystem::path root, BranchOp op,
                                                  AccountEnv account) {
  if (auto* create_op = std::get_if<Create>(&op))
    co_return co_await create(root, std::move(*create_op));
  if (auto* o = std::get_if<CheckoutRebase>(&op)) {
    auto onto = BranchRef::local(o->onto).refname();
    if (!onto) co_return fail(onto.error());
    auto local = co_await switch_branch(root, o->branch);
    if (!local) co_return fail(local.error());
    ToolCommand command = git_op(root).args({"rebase", *onto});
    auto output = co_await run(std::move(command));
    if (!output) co_return fail(output.error());
    co_return fmt::format("Checked out {} and rebased it onto {}", *local, o->onto);
  }
  if (auto* o = std::get_if<CheckoutUpdate>(&op)) {
    auto local = co_await switch_branch(root, o->branch);
    if (!local) co_return fail(local.error());
    ToolCommand command = remote_cmd(root, account).args({"pull", "--no-edit"});
    auto output = co_await run(std::move(command));
    if (!output) co_return fail(output.error());
    co_return fmt::format("Checked out {} and updated it", *local);
  }
  if (auto* o = std::get_if<RebaseOnto>(&op)) {
    auto target = o->target.refname();
    if (!target) co_return fail(target.error());
    ToolCommand command = git_op(root).args({"rebase", *target});
    auto output = co_await run(std::move(command));
    if (!output) co_return fail(output.error());
    co_return fmt::format("Rebased onto {}", o->target.name);
  }
  if (auto* o = std::get_if<Merge>(&op)) {
    auto source = o->source.refname();
    if (!source) co_return fail(source.error());
    ToolCommand command = git_op(root).args({"merge", "--no-edit", *source});
    auto output = co_await run(std::move(command));
    if (!output) co_return fail(output.error());
    co_return fmt::format("Merged {}", o->source.name);
  }
  if (auto* o = std::get_if<PullInto>(&op)) {
    auto split = co_await split_remote(root, o->remote_branch);
    if (!split) co_return fail(split.error());
    ToolCommand command = remote_cmd(root, account)
                              .args({"pull", "--no-edit", o->rebase ? "--rebase" : "--no-rebase",
                                     "--", split->first, "refs/heads/" + split->second});
    auto output = co_await run(std::move(command));
    if (!output) co_return fail(output.error());
    co_return fmt::format("Pulled {}", o->remote_branch);
  }
  if (auto* o = std::get_if<Update>(&op)) {
    if (Status ok = validate_branch_name(o->name); !ok) co_return fail(ok.error());
    if (o->current) {
      ToolCommand command = remote_cmd(root, account).args({"pull", "--no-edit"});
      auto output = co_await run(std::move(command));
      if (!output) co_return fail(output.error());
      co_return fmt::format("Updated {}", o->name);
    }
    auto upstream = co_await upstream_of(root, o->name);
    if (!upstream) co_return fail(upstream.error());
    if (!*upstream) {
      co_return fail(ops::invalid(fmt::format("{} does not track a remote branch", o->name)));
    }
    ToolCommand command =
        remote_cmd(root, account)
            .args({"fetch", "--", (*upstream)->first,
                   fmt::format("refs/heads/{}:refs/heads/{}", (*upstream)->second, o->name)});
    auto output = co_await run(std::move(command));
    if (!output) co_return fail(output.error());
    co_return fmt::format("Updated {}", o->name);
  }
  if (auto* o = std::get_if<Push>(&op)) co_return co_await push(root, std::move(*o), account);
  if (auto* o = std::get_if<Rename>(&op)) {
    if (Status ok = validate_branch_name(o->old_name); !ok) co_return fail(ok.error());
    if (Status ok = validate_branch_name(o->new_name); !ok) co_return fail(ok.error());
    ToolCommand command = git_op(root).args({"branch", "--move", o->old_name, o->new_name});
    auto output = co_await run(std::move(command));
    if (!output) co_return fail(output.error());
    co_return fmt::format("Renamed {} to {}", o->old_name, o->new_name);
  }
  if (auto* o = std::get_if<DeleteLocal>(&op)) {
    if (Status ok = validate_branch_name(o->name); !ok) co_return fail(ok.error());
    ToolCommand command = git_op(root).args({"branch", o->force ? "-D" : "-d", o->name});
    auto output = co_await run(std::move(command));
    if (!output) co_return fail(output.error());
    std::string text = lossy_trimmed(output->stdout_bytes);
    while (!text.empty() && text.back() == '.')
      text.pop_back();
    if (text.empty()) text = fmt::format("Deleted branch {}", o->name);
    co_return text;
  }
  if (auto* o = std::get_if<DeleteRemote>(&op)) {
    auto split = co_await split_remote(root, o->remote_branch);
    if (!split) co_return fail(split.error());
    ToolCommand command =
        remote_cmd(root, account)
            .args({"push", "--delete", "--", split->first, "refs/heads/" + split->second});
    auto output = co_await run(std::move(command));
    if (!output) co_return fail(output.error());
    co_return fmt::format("Deleted {} on {}", split->second, split->first);
  }
  if (auto* o = std::get_if<AddWorktree>(&op)) co_return co_await add_worktree(root, std::move(*o));
  if (std::holds_alternative<UpdateProject>(op)) co_return co_await update_project(root, account);
  co_return co_await checkout_revision(root, std::get<CheckoutRevision>(std::move(op)));
}

}  // namespace vem::core::git
