#include "core/git/repo_state.h"

#include <sys/stat.h>

#include "core/git/git_command.h"
#include "core/git/git_text.h"
#include "core/unicode/trim.h"
#include "core/unicode/utf8.h"

namespace vem::core::git::state {

asio::awaitable<Result<RepoState>> repo_state(std::filesystem::path root) {
  ToolCommand output_command = git(root).args(
      {"rev-parse", "--absolute-git-dir", "--git-common-dir", "--is-shallow-repository"});
  auto output = co_await std::move(output_command).run();
  if (!output) co_return fail(output.error());
  const std::string text = unicode::to_valid_utf8(output->stdout_bytes);
  const auto lines = split_lines(text);
  RepoState state;
  if (!lines.empty()) state.git_dir = std::string(unicode::trim_white_space(lines[0]));
  state.shallow = lines.size() > 2 && unicode::trim_white_space(lines[2]) == "true";
  struct stat info {};
  state.index_locked = ::lstat((state.git_dir / "index.lock").c_str(), &info) == 0;
  Operation operation = operation_in(state.git_dir);
  if (!operation.idle()) state.operation = std::move(operation);
  co_return state;
}

}  // namespace vem::core::git::state
