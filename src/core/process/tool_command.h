#pragma once

// The one way the IDE runs an outside program for its own purposes (git, gh,
// formatters, language servers, rg, adb, claude, ...). Every child gets the
// same treatment: the program is found on the program search path, never on
// the IDE's raw PATH; the child's PATH is that search path; git and gh are
// kept from prompting and colouring; then the caller's removals, variables
// and secret variables apply, in that order. Arguments are handed over as a
// vector, never through a shell.
//
// Builder operations consume the command and give it back:
//   ToolCommand("git").args({"status", "--porcelain"}).current_dir(root)
// The collecting operations consume it too and are awaited on an Asio
// executor; the starting operations only borrow it.

#include <chrono>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>

#include "core/error/core_error.h"
#include "core/process/cancel.h"
#include "core/process/secret.h"
#include "core/process/spawn.h"
#include "core/process/tool_output.h"

namespace vem::core::process {

class AsyncChild;
class Child;

inline constexpr std::chrono::seconds kDefaultToolTimeout{20};

class ToolCommand {
 public:
  explicit ToolCommand(std::filesystem::path program);

  ToolCommand arg(std::string value) &&;
  ToolCommand arg(const std::filesystem::path& value) &&;
  ToolCommand args(std::vector<std::string> values) &&;
  ToolCommand args(std::span<const std::string> values) &&;
  ToolCommand args(std::span<const std::string_view> values) &&;
  ToolCommand args(std::initializer_list<std::string_view> values) &&;
  // One argument when present, none when absent.
  ToolCommand args(std::optional<std::string> value) &&;
  ToolCommand env(std::string name, std::string value) &&;
  ToolCommand secret_env(std::string name, Secret value) &&;
  ToolCommand env_remove(std::string name) &&;
  ToolCommand current_dir(std::filesystem::path folder) &&;
  ToolCommand timeout(std::chrono::nanoseconds limit) &&;

  // The tool's display name: the last component of the program path.
  const std::string& name() const { return name_; }
  const std::filesystem::path& program() const { return program_; }
  std::chrono::nanoseconds timeout_limit() const { return timeout_; }
  // What the builders set, for callers that check a command before it runs.
  // Secret values are not offered here.
  const std::vector<std::string>& arguments() const { return args_; }
  const std::vector<std::pair<std::string, std::string>>& environment() const { return env_; }
  const std::optional<std::filesystem::path>& working_dir() const { return cwd_; }

  // The operating-system command, not yet started: standard input from the
  // null device, standard output and error piped.
  Result<Command> std_command() const;

  // Starting operations. spawn_std gives a child for blocking reads on the
  // caller's threads; the others give a child on the executor with all
  // three streams piped; spawn_piped_group also makes the child the leader of
  // a new process group (end it and everything it started with kill_group).
  Result<Child> spawn_std() const;
  Result<AsyncChild> spawn_piped(const asio::any_io_executor& executor) const;
  Result<AsyncChild> spawn_piped_group(const asio::any_io_executor& executor) const;

  // Collecting operations. The child leads a process group of its own, and a
  // time-out, a cancellation or the end of the awaiting task kills that
  // whole group, so nothing the tool started is left behind.
  //
  // output: the ToolOutput whatever the exit code.
  asio::awaitable<Result<ToolOutput>> output() &&;
  // output, with the input written to the child's standard input.
  asio::awaitable<Result<ToolOutput>> output_with_input(std::string input, Cancel cancel) &&;
  // The ToolOutput of a run that exited with 0; any other end is ToolFailed.
  asio::awaitable<Result<ToolOutput>> run() &&;
  // run, passing each line of standard error to on_line while the child runs.
  asio::awaitable<Result<ToolOutput>> run_streaming(
      Cancel cancel, std::function<void(std::string_view line)> on_line) &&;

 private:
  std::filesystem::path program_;
  std::string name_;
  std::vector<std::string> args_;
  std::vector<std::pair<std::string, std::string>> env_;
  std::vector<std::pair<std::string, Secret>> secret_env_;
  std::vector<std::string> removed_;
  std::optional<std::filesystem::path> cwd_;
  std::chrono::nanoseconds timeout_ = kDefaultToolTimeout;
};

// Starts a command that the caller took from std_command and adjusted. Start
// failures map as for every tool: not found gives ToolMissing, anything else
// an I/O error.
Result<AsyncChild> spawn(const Command& command, const asio::any_io_executor& executor);

// The file a program names: an absolute path that exists; a path of several
// components taken from the IDE's working folder; a bare name looked up on
// the program search path. Relative candidates must be executable regular files.
std::optional<std::filesystem::path> resolve_program(const std::filesystem::path& program);

// SIGKILL to every process of the group. Ids below 2 are ignored: the IDE
// never signals group 0 (its own) or the group of process 1.
void kill_group(std::uint32_t group);

// The start-failure rule shared by every way of starting a tool.
CoreError start_failure(const std::string& name, int os_error);

}  // namespace vem::core::process
