#pragma once

// The run guard: a mode of the IDE's own executable that stands between the
// IDE and a captured run.
//
//   vemi --run-guard [--relay-stdin] -- PROGRAM ARGS
//
// The IDE starts it as the leader of a new process group, with the read end
// of a pipe as its standard input. The guard starts PROGRAM in that same
// group and passes the program's end back as its own (the same exit status,
// or the same signal). Its standard input is the lifeline: when it reaches
// its end (the IDE ended, crashed or dropped the pipe) the guard ends the
// whole group, SIGTERM first and SIGKILL after 5 seconds, so no run outlives
// the IDE. With --relay-stdin the guard forwards its input to the program
// (debug adapters speak over standard input and output).
//
// It runs before any logging, configuration or window and writes its few
// messages to its standard error, which is the run's error stream.

#include <span>
#include <string>

namespace vem::core::run::guard {

// Takes the executable's arguments after its name ("--run-guard" first) and
// returns the guard's exit status. A program ended by a signal ends the guard
// by the same signal instead of returning.
int run_guard(std::span<const std::string> args);

}  // namespace vem::core::run::guard
