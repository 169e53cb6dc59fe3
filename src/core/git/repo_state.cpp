#include "core/git/repo_state.h"

#include <asio/awaitable.hpp>
#include <sys/stat.h>

#include "core/git/git_command.h"
#include "core/git/git_text.h"

namespace vem::core::git::state {

asio::awaitable<Result<RepoState>> repo_state(std::filesystem::path root) {
  ToolCommand output_command = git(root).args(
      {"rev-parse", "--absolute-git-dir", "--git-common-dir", "--is-shallow-repository"});
  auto output = co_await std::move(output_command).run();
  if (!output) co_return fail(output.error());
  // The git directory stays in git's bytes, so that the files found there
  // (reword messages, plans) are the right ones when its path is not UTF-8.
  const auto lines = split_lines(output->stdout_bytes);
  RepoState state;
  if (!lines.empty()) state.git_dir = std::string(trim_ascii_space(lines[0]));
  state.shallow = lines.size() > 2 && trim_ascii_space(lines[2]) == "true";
  struct stat info {};
  state.index_locked = ::lstat((state.git_dir / "index.lock").c_str(), &info) == 0;
  Operation operation = operation_in(state.git_dir);
  if (!operation.idle()) state.operation = std::move(operation);
  co_return state;
}

}  // namespace vem::core::git::state
