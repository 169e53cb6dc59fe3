#pragma once

// The run of an outside formatter program on the window's async runtime: the
// document's text goes to the program's standard input, the formatted text
// comes from its standard output, and the outcome, in the words the user is
// shown, goes back to the window in a FormatFinished message. The run owns
// copies of everything it uses and touches no window state.

#include <cstdint>
#include <string>
#include <string_view>

#include <asio/awaitable.hpp>

#include "core/error/core_error.h"
#include "core/process/cancel.h"
#include "core/process/tool_command.h"
#include "core/process/tool_output.h"
#include "workbench/format/format_job.h"
#include "workbench/session/inbox.h"

namespace vem::workbench::format {

// Whether a text is empty or white space only.
bool blank(std::string_view text);

// What a finished run means: the new text, or a failure text naming the
// program. `input_blank` accepts a blank output for a blank input.
FormatResult run_outcome(std::string_view program,
                         const core::Result<core::process::ToolOutput>& ran, bool input_blank);

struct FormatRun {
  std::string program;  // the plan's name, for the words of a failure
  core::process::ToolCommand command;
  std::string text;
  core::process::Cancel cancel;
  session::Inbox inbox;
  std::uint64_t generation = 0;
  std::uint64_t document = 0;
  std::uint64_t version = 0;
};

// Runs the program and sends the FormatFinished message.
asio::awaitable<void> run_formatter(FormatRun run);

}  // namespace vem::workbench::format
