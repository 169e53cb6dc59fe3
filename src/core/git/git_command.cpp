#include "core/git/git_command.h"

#include <chrono>
#include <utility>

#include <asio/awaitable.hpp>
#include <fmt/format.h>

#include "core/git/git_text.h"
#include "core/git/ops_advice.h"
#include "core/git/validate.h"
#include "core/unicode/utf8.h"

namespace vem::core::git {

using namespace std::chrono_literals;

ToolCommand git(const std::filesystem::path& folder) {
  return ToolCommand("git")
      .current_dir(folder)
      .timeout(30s)
      .env("GIT_OPTIONAL_LOCKS", "0")
      .env("LC_ALL", "C")
      .args({"--no-pager", "-c", "core.quotepath=off", "-c", "color.ui=false", "-c",
             "core.fsmonitor=false"});
}

ToolCommand git_op(const std::filesystem::path& folder) {
  return git(folder).timeout(600s).env("GIT_TERMINAL_PROMPT", "0").env("GIT_MERGE_AUTOEDIT", "no");
}

ToolCommand remote_cmd(const std::filesystem::path& folder, const AccountEnv& account) {
  ToolCommand command = git_op(folder);
  for (const auto& [name, value] : account)
    command = std::move(command).secret_env(name, value);
  return command;
}

namespace stage {
ToolCommand literal(const std::filesystem::path& folder) {
  return git_op(folder).env("GIT_LITERAL_PATHSPECS", "1");
}
ToolCommand diff_cmd(const std::filesystem::path& folder) {
  return git(folder).args({"-c", "diff.noprefix=false", "-c", "diff.mnemonicPrefix=false", "-c",
                           "core.safecrlf=false"});
}
}  // namespace stage

namespace ops {
ToolCommand seq_op(const std::filesystem::path& folder) {
  return git_op(folder)
      .env("GIT_EDITOR", "true")
      .args({"-c", "advice.mergeConflict=false", "-c", "advice.resolveConflict=false"});
}
}  // namespace ops

asio::awaitable<Result<ToolOutput>> run_op(ToolCommand command) {
  auto output = co_await std::move(command).output();
  if (!output) co_return output;
  if (output->success()) co_return output;
  std::string message = lossy_trimmed(output->stderr_bytes);
  const std::string out = lossy_trimmed(output->stdout_bytes);
  if (!out.empty()) {
    if (!message.empty()) message += '\n';
    message += out;
  }
  if (message.empty()) {
    message = output->code ? fmt::format("exited with status Some({})", *output->code)
                           : std::string("exited with status None");
  }
  if (auto lock = ops::explain_lock(message)) message = std::move(*lock);
  co_return fail(CoreError::ToolFailed{"git", std::move(message)});
}

asio::awaitable<Result<std::filesystem::path>> git_dir(std::filesystem::path root) {
  ToolCommand output_command = git(root).args({"rev-parse", "--absolute-git-dir"});
  auto output = co_await std::move(output_command).run();
  if (!output) co_return fail(output.error());
  // The path is kept as git's bytes: a lossy decoding would name another
  // folder when the path is not UTF-8.
  co_return std::filesystem::path(std::string(trim_ascii_space(output->stdout_bytes)));
}

asio::awaitable<Result<std::optional<std::filesystem::path>>> repo_root(std::filesystem::path dir) {
  ToolCommand output_command = git(dir).args({"rev-parse", "--show-toplevel"});
  auto output = co_await std::move(output_command).output();
  if (!output) co_return fail(output.error());
  if (!output->success()) co_return std::nullopt;
  std::string text = lossy_trimmed(output->stdout_bytes);
  if (text.empty()) co_return std::nullopt;
  co_return std::filesystem::path(std::move(text));
}

asio::awaitable<Result<std::optional<std::string>>> show_file_bytes(std::filesystem::path root,
                                                                    std::string path, bool index) {
  if (Status ok = validate_rel_path(path); !ok) co_return fail(ok.error());
  std::string object = index ? fmt::format(":{}", path) : fmt::format("HEAD:{}", path);
  ToolCommand output_command = git(root).args({"show", object});
  auto output = co_await std::move(output_command).output();
  if (!output) co_return fail(output.error());
  if (!output->success()) co_return std::nullopt;
  co_return std::move(output->stdout_bytes);
}

asio::awaitable<Result<std::optional<std::string>>> show_file(std::filesystem::path root,
                                                              std::string path, bool index) {
  auto bytes = co_await show_file_bytes(std::move(root), std::move(path), index);
  if (!bytes || !*bytes) co_return bytes;
  if (!unicode::is_valid_utf8(**bytes)) co_return fail(CoreError::NotUtf8{});
  co_return bytes;
}

asio::awaitable<Result<bool>> is_merging(std::filesystem::path root) {
  for (const std::string_view name : {"MERGE_HEAD", "CHERRY_PICK_HEAD", "REVERT_HEAD"}) {
    ToolCommand output_command = git(root).args({"rev-parse", "--quiet", "--verify", name});
    auto output = co_await std::move(output_command).output();
    if (!output) co_return fail(output.error());
    if (output->success()) co_return true;
  }
  co_return false;
}

}  // namespace vem::core::git
