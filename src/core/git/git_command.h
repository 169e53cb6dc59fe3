#pragma once

// The one place where the command line of a git child is built. Every reader
// and every changing operation starts from one of these builders, adds its
// subcommand and arguments, and runs the result through ToolCommand or
// run_op. Options are placed before the subcommand that the caller appends.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/error/core_error.h"
#include "core/process/awaitable_decl.h"
#include "core/process/secret.h"
#include "core/process/tool_command.h"
#include "core/process/tool_output.h"

namespace vem::core::git {

using process::ToolCommand;
using process::ToolOutput;

// The reading command: git in the folder, 30 s, no optional locks, the C
// locale, no pager, unquoted paths, no colour, no file-system monitor.
ToolCommand git(const std::filesystem::path& folder);
// The changing command: `git` with 600 s, no credential prompt and merges that
// never open an editor.
ToolCommand git_op(const std::filesystem::path& folder);

// The environment pairs of the GitHub account a remote command runs as; the
// values reach the child as secrets, never logged.
using AccountEnv = std::vector<std::pair<std::string, process::Secret>>;
// The command of fetch, pull and push: `git_op` with the account's variables.
ToolCommand remote_cmd(const std::filesystem::path& folder, const AccountEnv& account);

// Runs a changing command: its output when git exited with 0, else a tool
// failure carrying what git printed on both streams (lock failures explained).
Awaitable<Result<ToolOutput>> run_op(ToolCommand command);

// The absolute git directory of the repository at `root`.
Awaitable<Result<std::filesystem::path>> git_dir(std::filesystem::path root);
// The working-tree root of the repository holding `dir`; none outside one.
Awaitable<Result<std::optional<std::filesystem::path>>> repo_root(std::filesystem::path dir);
// A file's bytes in the index (`index` set) or in HEAD; none when git has no
// such file there.
Awaitable<Result<std::optional<std::string>>> show_file_bytes(std::filesystem::path root,
                                                              std::string path, bool index);
// As show_file_bytes, refusing content that is not UTF-8 text.
Awaitable<Result<std::optional<std::string>>> show_file(std::filesystem::path root,
                                                        std::string path, bool index);
// Whether a merge, cherry-pick or revert waits for its commit.
Awaitable<Result<bool>> is_merging(std::filesystem::path root);

namespace stage {
// The changing command for operations that pass paths: every path is taken
// literally, never as a pattern.
ToolCommand literal(const std::filesystem::path& folder);
// The reading command with the diff settings that the diff parser relies on
// forced, whatever the user's configuration says.
ToolCommand diff_cmd(const std::filesystem::path& folder);
}  // namespace stage

namespace ops {
// The command of sequencer operations: any editor git would start exits at
// once keeping the prepared text, and git prints no advice about conflicts.
ToolCommand seq_op(const std::filesystem::path& folder);
}  // namespace ops

}  // namespace vem::core::git
