#pragma once

// The parts of the process's life that are not window work: termination
// signals, the final step of every exit, and the start-up sweep of ended
// processes' runtime resources.
//
// An exit from the "signals" or "quit-deadline" thread happens while the UI
// thread may still run: it removes the runtime directory and then ends the
// process with _exit, so no static destructor runs under the UI thread's feet.

#include <string>

#include "core/runtime/root.h"
#include "native/host/user_event.h"

namespace vem::native::lifecycle {

// Shuts the process's runtime instance down and logs "runtime directory
// removed"; nothing without an instance.
void finish();

// finish, then ends the process at once with 128 + the signal number.
[[noreturn]] void end_now(int signal);

// Registers SIGTERM, SIGHUP and SIGINT and starts the "signals" thread. The
// first signal marks the runtime instance as shutting down, posts `Signal` to
// the loop and starts a 10-second watchdog; a second one ends the process at
// once. A failure is logged ("termination signals not handled") and the
// program runs on without it.
void handle_signals(host::EventProxy proxy);

// The body of the "runtime-recovery" thread.
void start(const core::runtime::Location& location, const std::string& own);

}  // namespace vem::native::lifecycle
