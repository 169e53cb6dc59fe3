#pragma once

// The one place where the IDE starts a child process. Tool commands, captured
// runs and the run guard all build a Command and hand it to spawn_process.
// Every descriptor the IDE opens is close-on-exec, so a child gets exactly
// its three standard streams.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "core/error/core_error.h"
#include "core/os/unique_fd.h"

namespace vem::core::process {

// Where one standard stream of the child goes.
struct Stdio {
  enum class Kind : std::uint8_t { Null, Pipe, Inherit, Fd };
  Kind kind = Kind::Null;
  int fd = -1;  // Kind::Fd only: a descriptor the caller keeps owning

  static Stdio null() { return {Kind::Null, -1}; }
  static Stdio pipe() { return {Kind::Pipe, -1}; }
  static Stdio inherit() { return {Kind::Inherit, -1}; }
  static Stdio from(int fd) { return {Kind::Fd, fd}; }
};

// An operating-system command, not yet started.
struct Command {
  // The tool's display name, used in error texts.
  std::string name;
  // The file to execute: a path, or with lookup_in_path a bare name that the
  // system looks up on the PATH of the IDE's environment.
  std::string program;
  bool lookup_in_path = false;
  std::vector<std::string> args;  // without the program itself
  // "NAME=VALUE" entries; absent: the IDE's own environment.
  std::optional<std::vector<std::string>> env;
  std::optional<std::string> cwd;
  Stdio stdin_mode = Stdio::null();
  Stdio stdout_mode = Stdio::pipe();
  Stdio stderr_mode = Stdio::pipe();
  // The child leads a new process group whose id is its process id.
  bool new_process_group = false;
};

// A started child and the IDE's ends of its pipes.
struct SpawnedProcess {
  pid_t pid = 0;
  os::UniqueFd stdin_pipe;
  os::UniqueFd stdout_pipe;
  os::UniqueFd stderr_pipe;
};

// Starts the command. Handing out a pipe to a child's input makes the IDE
// ignore SIGPIPE from then on, so that writing to a child that has gone is an
// EPIPE error and not the end of the IDE. Signal dispositions and the signal mask are reset to
// the defaults in the child. Fails with the system's error number (an Io
// error), which also covers a program that could not be executed or a
// working folder that could not be entered.
Result<SpawnedProcess> spawn_process(const Command& command);

}  // namespace vem::core::process
