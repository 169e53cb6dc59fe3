#pragma once

// The parts of the process's life that are not window work: termination
// signals, the final step of every exit, and the start-up sweep of ended
// processes' runtime resources.
//
// An exit from the "signals" or "quit-deadline" thread happens while the UI
// thread may still run: it removes the runtime directory and then ends the
// process with _exit, so no static destructor runs under the UI thread's feet.

#include <memory>
#include <string>

#include "core/runtime/root.h"
#include "native/host/user_event.h"

namespace vem::native::lifecycle {

// Shuts the process's runtime instance down and logs "runtime directory
// removed"; nothing without an instance.
void finish();

// finish, then ends the process at once with 128 + the signal number.
[[noreturn]] void end_now(int signal);

// The handling of termination signals while the program runs: its "signals"
// thread, and the "quit-deadline" thread a first signal starts. When it goes,
// the previous handlers come back and both threads are joined.
class SignalHandling {
 public:
  struct State;
  explicit SignalHandling(std::unique_ptr<State> state);
  ~SignalHandling();
  SignalHandling(const SignalHandling&) = delete;
  SignalHandling& operator=(const SignalHandling&) = delete;

 private:
  std::unique_ptr<State> state_;
};

// Registers SIGTERM, SIGHUP and SIGINT and starts the "signals" thread. The
// first signal marks the runtime instance as shutting down, posts `Signal` to
// the loop and starts a 10-second watchdog; a second one ends the process at
// once. A failure is logged ("termination signals not handled"), the answer is
// null and the program runs on without it.
std::unique_ptr<SignalHandling> handle_signals(host::EventProxy proxy);

// The body of the "runtime-recovery" thread.
void start(const core::runtime::Location& location, const std::string& own);

}  // namespace vem::native::lifecycle
