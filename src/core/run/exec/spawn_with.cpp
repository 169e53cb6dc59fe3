#include "core/run/exec/spawn_with.h"

#include <cerrno>
#include <csignal>
#include <functional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/error/error_text.h"
#include "core/log/log.h"
#include "core/process/child.h"
#include "core/process/command_check.h"
#include "core/process/environment.h"
#include "core/process/pipe.h"
#include "core/process/search_path.h"
#include "core/process/session_vars.h"
#include "core/process/spawn.h"
#include "core/process/thread_start.h"
#include "core/run/exec/log_target.h"
#include "core/run/exec/run_threads.h"

namespace vem::core::run::exec {
namespace {

bool names_folder(const std::filesystem::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool names_regular_file(const std::filesystem::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool names_executable_file(const std::filesystem::path& path) {
  return names_regular_file(path) && ::faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) == 0;
}

Status check_spec(const ProcessSpec& spec) {
  if (Status ok = process::check_arguments(spec.program, spec.args); !ok) return ok;
  for (const EnvChange& change : spec.env) {
    if (const auto* set = std::get_if<EnvChange::Set>(&change.change)) {
      if (Status ok = process::check_variable(set->name, set->value); !ok) return ok;
    } else if (Status ok = process::check_variable_name(change.name()); !ok) {
      return ok;
    }
  }
  return {};
}

// Kills what was started when the run cannot be set up after all.
void abandon(pid_t pid) {
  ::kill(-pid, SIGKILL);
  ::kill(pid, SIGKILL);
  (void)process::reap(pid);
}

}  // namespace

std::optional<std::filesystem::path> resolve_program(const std::string& program,
                                                     const std::filesystem::path& cwd,
                                                     const std::vector<EnvChange>& env) {
  if (program.empty() || program.find('\0') != std::string::npos) return std::nullopt;
  if (program.find('/') != std::string::npos) {
    std::filesystem::path candidate =
        program.front() == '/' ? std::filesystem::path(program) : cwd / program;
    if (names_regular_file(candidate)) return candidate;
    return std::nullopt;
  }
  std::string list = process::search_path::get();
  for (auto it = env.rbegin(); it != env.rend(); ++it) {
    if (it->name() != "PATH") continue;
    const auto* set = std::get_if<EnvChange::Set>(&it->change);
    if (set == nullptr) return std::nullopt;
    list = set->value;
    break;
  }
  for (const std::string_view folder : process::search_path::entries(list)) {
    // An empty entry would mean the working folder by accident; only an
    // explicit relative entry such as "." counts from there.
    if (folder.empty()) continue;
    std::filesystem::path base(folder);
    if (base.is_relative()) base = cwd / base;
    std::filesystem::path candidate = base / program;
    if (names_executable_file(candidate)) return candidate;
  }
  return std::nullopt;
}

std::vector<std::string> apply_env(const std::vector<EnvChange>& env) {
  process::ChildEnvironment result = process::ChildEnvironment::inherited();
  for (const std::string& name : process::inherited_session_vars())
    result.unset(name);
  result.set("PATH", process::search_path::get());
  for (const EnvChange& change : env) {
    if (const auto* set = std::get_if<EnvChange::Set>(&change.change)) {
      result.set(set->name, set->value);
    } else {
      result.unset(change.name());
    }
  }
  return result.entries();
}

CoreError start_error(const std::string& program, int os_error) {
  if (os_error == ENOENT) return CoreError::ToolMissing{program};
  return CoreError::Message{fmt::format("cannot start {}: {}", program, error_text(os_error))};
}

Result<Spawned> spawn_with(const ProcessSpec& spec, std::shared_ptr<OutputSink> sink,
                           bool relay_stdin, RunPumps& pumps) {
  if (!names_folder(spec.cwd)) {
    return fail(CoreError::InvalidArgument{
        fmt::format("working directory {} does not exist", spec.cwd.string())});
  }
  if (Status ok = check_spec(spec); !ok) return fail(ok.error());
  const auto resolved = resolve_program(spec.program, spec.cwd, spec.env);
  if (!resolved) return fail(CoreError::ToolMissing{spec.program});

  process::Command command;
  command.name = spec.program;
  os::UniqueFd guard_input;
  os::UniqueFd lifeline;
  os::UniqueFd writer;
  if (spec.guard) {
    process::Pipe pipe;
    if (const int err = process::make_pipe(pipe); err != 0) {
      return fail(CoreError::from_errno(err));
    }
    command.program = spec.guard->string();
    command.args.push_back("--run-guard");
    if (relay_stdin) command.args.push_back("--relay-stdin");
    command.args.push_back("--");
    command.args.push_back(resolved->string());
    command.args.insert(command.args.end(), spec.args.begin(), spec.args.end());
    guard_input = std::move(pipe.read);
    command.stdin_mode = process::Stdio::from(guard_input.get());
    (relay_stdin ? writer : lifeline) = std::move(pipe.write);
  } else {
    command.program = resolved->string();
    command.args = spec.args;
    command.stdin_mode = relay_stdin ? process::Stdio::pipe() : process::Stdio::null();
  }
  command.cwd = spec.cwd.string();
  command.stdout_mode = process::Stdio::pipe();
  command.stderr_mode = process::Stdio::pipe();
  command.env = apply_env(spec.env);
  command.new_process_group = true;

  auto started = process::spawn_process(command);
  if (!started) return fail(start_error(spec.program, started.error().os_error()));
  guard_input.reset();
  const pid_t pid = started->pid;

  std::optional<ProtocolPipes> pipes;
  if (relay_stdin) {
    pipes = ProtocolPipes{spec.guard ? std::move(writer) : std::move(started->stdin_pipe),
                          std::move(started->stdout_pipe)};
  }

  auto inner = std::make_shared<Inner>(pid, std::move(lifeline));
  inner->stop_reading.reset(::eventfd(0, EFD_CLOEXEC));
  auto [sender, receiver] = MsgChannel::make(kRunChannelCapacity);
  const std::string number = std::to_string(pid);

  // Readers first, then the wait thread: a failure here leaves nothing
  // running once the threads already started are joined.
  int readers = 0;
  std::vector<std::thread> threads;
  Status started_all = {};
  auto start = [&](std::string name, std::move_only_function<void()> body) {
    if (!started_all) return;
    auto thread = process::start_thread(std::move(name), std::move(body));
    if (!thread) {
      started_all = fail(thread.error());
      return;
    }
    threads.push_back(std::move(*thread));
  };
  auto start_reader = [&](os::UniqueFd pipe, Stream stream) {
    start("run-read-" + number,
          [pipe = std::move(pipe), stream, stop = inner->stop_reading.get(), sender]() mutable {
            reader_loop(std::move(pipe), stream, stop, sender);
          });
    if (started_all) ++readers;
  };
  if (!relay_stdin) start_reader(std::move(started->stdout_pipe), Stream::Stdout);
  start_reader(std::move(started->stderr_pipe), Stream::Stderr);
  start("run-wait-" + number, [inner, sender] { wait_loop(inner, sender); });
  if (!started_all) {
    abandon(pid);
    {
      // Without a receiver the threads' sends fail, and they end.
      [[maybe_unused]] const MsgChannel::Receiver dropped = std::move(receiver);
    }
    join_run_threads(threads, *inner);
    return fail(started_all.error());
  }

  // Shared with the pump, so that a pump that cannot start leaves them here
  // to be joined.
  auto others = std::make_shared<std::vector<std::thread>>(std::move(threads));
  // The pump joins the run's other threads; `pumps`, not the handle, owns the
  // pump, so that the run goes on when its handle is dropped.
  const Status pump = pumps.start(
      inner, "run-pump-" + number,
      [receiver = std::move(receiver), readers, sink = std::move(sink), inner, others]() mutable {
        pump_loop(receiver, readers, std::move(sink));
        join_run_threads(*others, *inner);
      });
  if (!pump) {
    // The wait thread runs and will reap the child; the group goes now, and
    // with the receiver gone the readers end.
    {
      std::lock_guard lock(inner->state_mutex);
      if (!inner->ended) {
        inner->stop_requested = true;
        inner->killed = true;
        send_signal(*inner, SignalKind::Kill);
      }
    }
    join_run_threads(*others, *inner);
    return fail(pump.error());
  }

  log::info(kLogTarget, "run started",
            {log::field("pid", pid), log::field("program", resolved->string()),
             log::field("protocol", relay_stdin)});
  return Spawned{CapturedProcess(std::move(inner)), std::move(pipes)};
}

Result<std::pair<CapturedProcess, ProtocolPipes>> spawn_protocol(const ProcessSpec& spec,
                                                                 std::shared_ptr<OutputSink> sink) {
  auto spawned = spawn_with(spec, std::move(sink), true);
  if (!spawned) return fail(spawned.error());
  if (!spawned->pipes) return fail(CoreError::Message{"the program's pipes are missing"});
  return std::pair{std::move(spawned->process), std::move(*spawned->pipes)};
}

}  // namespace vem::core::run::exec
