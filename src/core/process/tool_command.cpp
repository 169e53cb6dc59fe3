#include "core/process/tool_command.h"

#include <cerrno>
#include <csignal>
#include <limits>
#include <system_error>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/process/async_child.h"
#include "core/process/child.h"
#include "core/process/command_check.h"
#include "core/process/environment.h"
#include "core/process/search_path.h"
#include "core/unicode/utf8.h"

namespace vem::core::process {
namespace {

std::string display_name(const std::filesystem::path& program) {
  std::string last;
  for (const auto& part : program) {
    const std::string text = part.string();
    if (text.empty() || text == "." || text == "/") continue;
    last = text;
  }
  if (last.empty() || last == "..") last = program.string();
  return unicode::to_valid_utf8(last);
}

bool has_nul(std::string_view text) {
  return text.find('\0') != std::string_view::npos;
}

bool is_executable_file(const std::filesystem::path& candidate) {
  struct stat info {};
  if (::stat(candidate.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  return ::faccessat(AT_FDCWD, candidate.c_str(), X_OK, AT_EACCESS) == 0;
}

Status check_text(const std::string& tool, const std::vector<std::string>& args,
                  const std::vector<std::pair<std::string, std::string>>& env,
                  const std::vector<std::pair<std::string, Secret>>& secrets,
                  const std::vector<std::string>& removed) {
  if (Status ok = check_arguments(tool, args); !ok) return ok;
  for (const auto& [name, value] : env) {
    if (Status ok = check_variable(name, value); !ok) return ok;
  }
  for (const auto& [name, secret] : secrets) {
    if (Status ok = check_variable(name, secret.expose()); !ok) return ok;
  }
  for (const std::string& name : removed) {
    if (Status ok = check_variable_name(name); !ok) return ok;
  }
  return {};
}

}  // namespace

ToolCommand::ToolCommand(std::filesystem::path program)
    : program_(std::move(program)), name_(display_name(program_)) {}

ToolCommand ToolCommand::arg(std::string value) && {
  args_.push_back(std::move(value));
  return std::move(*this);
}

ToolCommand ToolCommand::arg(const std::filesystem::path& value) && {
  args_.push_back(value.string());
  return std::move(*this);
}

ToolCommand ToolCommand::args(std::vector<std::string> values) && {
  for (std::string& value : values)
    args_.push_back(std::move(value));
  return std::move(*this);
}

ToolCommand ToolCommand::args(std::span<const std::string> values) && {
  args_.insert(args_.end(), values.begin(), values.end());
  return std::move(*this);
}

ToolCommand ToolCommand::args(std::span<const std::string_view> values) && {
  for (std::string_view value : values)
    args_.emplace_back(value);
  return std::move(*this);
}

ToolCommand ToolCommand::args(std::initializer_list<std::string_view> values) && {
  for (std::string_view value : values)
    args_.emplace_back(value);
  return std::move(*this);
}

ToolCommand ToolCommand::args(std::optional<std::string> value) && {
  if (value) args_.push_back(std::move(*value));
  return std::move(*this);
}

ToolCommand ToolCommand::env(std::string name, std::string value) && {
  env_.emplace_back(std::move(name), std::move(value));
  return std::move(*this);
}

ToolCommand ToolCommand::secret_env(std::string name, Secret value) && {
  secret_env_.emplace_back(std::move(name), std::move(value));
  return std::move(*this);
}

ToolCommand ToolCommand::env_remove(std::string name) && {
  removed_.push_back(std::move(name));
  return std::move(*this);
}

ToolCommand ToolCommand::current_dir(std::filesystem::path folder) && {
  cwd_ = std::move(folder);
  return std::move(*this);
}

ToolCommand ToolCommand::timeout(std::chrono::nanoseconds limit) && {
  timeout_ = limit;
  return std::move(*this);
}

Result<Command> ToolCommand::std_command() const {
  if (has_nul(program_.native())) {
    return fail(CoreError::InvalidArgument{
        fmt::format("the program name of {} contains a NUL byte", name_)});
  }
  const auto resolved = resolve_program(program_);
  if (!resolved) return fail(CoreError::ToolMissing{name_});
  if (const Status ok = check_text(name_, args_, env_, secret_env_, removed_); !ok) {
    return fail(ok.error());
  }

  Command command;
  command.name = name_;
  command.program = resolved->string();
  command.args = args_;
  if (cwd_) command.cwd = cwd_->string();
  command.stdin_mode = Stdio::null();
  command.stdout_mode = Stdio::pipe();
  command.stderr_mode = Stdio::pipe();

  ChildEnvironment env = ChildEnvironment::inherited();
  env.set("PATH", search_path::get());
  env.set("GIT_TERMINAL_PROMPT", "0");
  env.set("GH_PROMPT_DISABLED", "1");
  env.set("GH_NO_UPDATE_NOTIFIER", "1");
  env.set("NO_COLOR", "1");
  for (const std::string& name : removed_)
    env.unset(name);
  for (const auto& [name, value] : env_)
    env.set(name, value);
  for (const auto& [name, secret] : secret_env_)
    env.set(name, secret.expose());
  command.env = env.entries();
  return command;
}

Result<Child> ToolCommand::spawn_std() const {
  auto command = std_command();
  if (!command) return fail(command.error());
  auto spawned = spawn_process(*command);
  if (!spawned) return fail(start_failure(name_, spawned.error().os_error()));
  return Child(std::move(*spawned));
}

Result<AsyncChild> ToolCommand::spawn_piped(const asio::any_io_executor& executor) const {
  auto command = std_command();
  if (!command) return fail(command.error());
  command->stdin_mode = Stdio::pipe();
  return spawn(*command, executor);
}

Result<AsyncChild> ToolCommand::spawn_piped_group(const asio::any_io_executor& executor) const {
  auto command = std_command();
  if (!command) return fail(command.error());
  command->stdin_mode = Stdio::pipe();
  command->new_process_group = true;
  return spawn(*command, executor);
}

Result<AsyncChild> spawn(const Command& command, const asio::any_io_executor& executor) {
  auto spawned = spawn_process(command);
  if (!spawned) return fail(start_failure(command.name, spawned.error().os_error()));
  return AsyncChild::adopt(executor, std::move(*spawned), false);
}

std::optional<std::filesystem::path> resolve_program(const std::filesystem::path& program) {
  const std::string& text = program.native();
  if (text.empty()) return std::nullopt;
  if (text.front() == '/') {
    struct stat info {};
    if (::stat(text.c_str(), &info) != 0) return std::nullopt;
    return program;
  }
  std::error_code error;
  std::filesystem::path cwd = std::filesystem::current_path(error);
  if (error) cwd = "/";
  if (text.find('/') != std::string::npos) {
    std::filesystem::path candidate = cwd / program;
    if (is_executable_file(candidate)) return candidate;
    return std::nullopt;
  }
  for (const std::string_view folder : search_path::entries(search_path::get())) {
    if (folder.empty()) continue;
    std::filesystem::path candidate = std::filesystem::path(folder) / program;
    if (is_executable_file(candidate)) return candidate;
  }
  return std::nullopt;
}

void kill_group(std::uint32_t group) {
  if (group < 2 || group > static_cast<std::uint32_t>(std::numeric_limits<pid_t>::max())) return;
  // Straight to the system: an outside kill program would be looked up on a
  // PATH that a project folder could put its own "kill" on.
  ::killpg(static_cast<pid_t>(group), SIGKILL);
}

CoreError start_failure(const std::string& name, int os_error) {
  if (os_error == ENOENT) return CoreError::ToolMissing{name};
  return CoreError::from_errno(os_error);
}

}  // namespace vem::core::process
