#include "core/process/spawn.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <mutex>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include "core/process/pipe.h"

extern char** environ;  // NOLINT: the process environment has no header of its own

namespace vem::core::process {
namespace {

class FileActions {
 public:
  FileActions() { ok_ = posix_spawn_file_actions_init(&actions_) == 0; }
  ~FileActions() {
    if (ok_) posix_spawn_file_actions_destroy(&actions_);
  }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  bool ok() const { return ok_; }
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_{};
  bool ok_ = false;
};

class Attributes {
 public:
  Attributes() { ok_ = posix_spawnattr_init(&attr_) == 0; }
  ~Attributes() {
    if (ok_) posix_spawnattr_destroy(&attr_);
  }
  Attributes(const Attributes&) = delete;
  Attributes& operator=(const Attributes&) = delete;
  bool ok() const { return ok_; }
  posix_spawnattr_t* get() { return &attr_; }

 private:
  posix_spawnattr_t attr_{};
  bool ok_ = false;
};

// A copy of a descriptor numbered 3 or above, so that setting up the child's
// streams 0 to 2 in order never overwrites a descriptor still to be used.
int high_copy(int fd, os::UniqueFd& holder) {
  const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
  if (copy < 0) return errno;
  holder.reset(copy);
  return 0;
}

struct StreamPlan {
  os::UniqueFd parent_end;  // kept by the IDE (pipes only)
  os::UniqueFd child_end;   // duplicated onto the child's stream
};

int plan_stream(const Stdio& mode, int target, FileActions& actions, StreamPlan& plan) {
  switch (mode.kind) {
    case Stdio::Kind::Inherit:
      return 0;
    case Stdio::Kind::Null:
      return posix_spawn_file_actions_addopen(actions.get(), target, "/dev/null",
                                              target == 0 ? O_RDONLY : O_WRONLY, 0);
    case Stdio::Kind::Pipe: {
      Pipe pipe;
      if (const int err = make_pipe(pipe); err != 0) return err;
      os::UniqueFd& child_side = target == 0 ? pipe.read : pipe.write;
      plan.parent_end = std::move(target == 0 ? pipe.write : pipe.read);
      if (const int err = high_copy(child_side.get(), plan.child_end); err != 0) return err;
      return posix_spawn_file_actions_adddup2(actions.get(), plan.child_end.get(), target);
    }
    case Stdio::Kind::Fd:
      if (mode.fd < 0) return EBADF;
      if (const int err = high_copy(mode.fd, plan.child_end); err != 0) return err;
      return posix_spawn_file_actions_adddup2(actions.get(), plan.child_end.get(), target);
  }
  return EINVAL;
}

// Writing into the input of a child that has ended raises SIGPIPE, whose
// default action would end the IDE. Once the IDE hands out a pipe to a
// child's input it ignores the signal and sees EPIPE instead; children start
// with the default action again (setsigdefault below).
void ignore_sigpipe() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction current {};
    if (::sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
      ::signal(SIGPIPE, SIG_IGN);
    }
  });
}

}  // namespace

Result<SpawnedProcess> spawn_process(const Command& command) {
  if (command.stdin_mode.kind == Stdio::Kind::Pipe) ignore_sigpipe();
  FileActions actions;
  Attributes attr;
  if (!actions.ok() || !attr.ok()) return fail(CoreError::from_errno(ENOMEM));

  std::array<StreamPlan, 3> streams;
  const std::array<const Stdio*, 3> modes = {&command.stdin_mode, &command.stdout_mode,
                                             &command.stderr_mode};
  for (int target = 0; target < 3; ++target) {
    if (const int err = plan_stream(*modes[target], target, actions, streams[target]); err != 0) {
      return fail(CoreError::from_errno(err));
    }
  }
  if (command.cwd) {
    if (const int err = posix_spawn_file_actions_addchdir_np(actions.get(), command.cwd->c_str());
        err != 0) {
      return fail(CoreError::from_errno(err));
    }
  }

  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  if (command.new_process_group) {
    flags |= POSIX_SPAWN_SETPGROUP;
    posix_spawnattr_setpgroup(attr.get(), 0);
  }
  sigset_t none;
  sigemptyset(&none);
  sigset_t all;
  sigfillset(&all);
  posix_spawnattr_setsigmask(attr.get(), &none);
  // Ignored signals would stay ignored across exec; the child starts clean.
  posix_spawnattr_setsigdefault(attr.get(), &all);
  posix_spawnattr_setflags(attr.get(), flags);

  std::vector<char*> argv;
  argv.reserve(command.args.size() + 2);
  argv.push_back(const_cast<char*>(command.program.c_str()));
  for (const std::string& arg : command.args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  std::vector<char*> envp;
  if (command.env) {
    envp.reserve(command.env->size() + 1);
    for (const std::string& entry : *command.env)
      envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
  }
  char** env = command.env ? envp.data() : environ;

  pid_t pid = 0;
  const int err =
      command.lookup_in_path
          ? posix_spawnp(&pid, command.program.c_str(), actions.get(), attr.get(), argv.data(), env)
          : posix_spawn(&pid, command.program.c_str(), actions.get(), attr.get(), argv.data(), env);
  if (err != 0) return fail(CoreError::from_errno(err));

  SpawnedProcess spawned;
  spawned.pid = pid;
  spawned.stdin_pipe = std::move(streams[0].parent_end);
  spawned.stdout_pipe = std::move(streams[1].parent_end);
  spawned.stderr_pipe = std::move(streams[2].parent_end);
  return spawned;
}

}  // namespace vem::core::process
