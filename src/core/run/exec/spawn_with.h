#pragma once

// Starting captured runs: run configurations, test discovery steps and debug
// adapters. When the IDE knows its own executable the program runs under the
// run guard (`vemi --run-guard [--relay-stdin] -- PROGRAM ARGS`), which leads
// the run's process group and ends the group when the IDE goes away;
// otherwise the program itself leads the group.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/error/core_error.h"
#include "core/run/exec/captured_process.h"
#include "core/run/exec/output_sink.h"
#include "core/run/exec/process_to_start.h"
#include "core/run/exec/run_pumps.h"

namespace vem::core::run::exec {

struct Spawned {
  CapturedProcess process;
  std::optional<ProtocolPipes> pipes;  // with relay_stdin only
};

// Starts the run and returns at once; output and the end arrive through the
// sink. On an error the sink is released without a single call. The run's
// pump is handed to `pumps`.
Result<Spawned> spawn_with(const ProcessSpec& spec, std::shared_ptr<OutputSink> sink,
                           bool relay_stdin, RunPumps& pumps = RunPumps::of_process());

// A debug adapter that speaks over its standard input and output: only its
// standard error reaches the sink.
Result<std::pair<CapturedProcess, ProtocolPipes>> spawn_protocol(const ProcessSpec& spec,
                                                                 std::shared_ptr<OutputSink> sink);

// The program's file: a path with a folder part (taken from the working
// folder) must be a regular file; a bare name is looked up on the PATH the
// changes set last (an Unset of PATH finds nothing), else on the program
// search path, and must be an executable regular file.
std::optional<std::filesystem::path> resolve_program(const std::string& program,
                                                     const std::filesystem::path& cwd,
                                                     const std::vector<EnvChange>& env);

// The run's environment: the IDE's own without the inherited session
// variables, PATH set to the program search path, then the changes in order.
std::vector<std::string> apply_env(const std::vector<EnvChange>& env);

// A start failure in the user's terms, naming the program as written.
CoreError start_error(const std::string& program, int os_error);

}  // namespace vem::core::run::exec
