#include "native/lifecycle/lifecycle.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

#include <sys/socket.h>
#include <unistd.h>

#include "core/log/log.h"
#include "core/os/unique_fd.h"
#include "core/process/thread_start.h"
#include "core/runtime/instance.h"
#include "core/runtime/sweep.h"
#include "core/workspace/canonical_path.h"

namespace vem::native::lifecycle {
namespace {

constexpr std::string_view kTarget = "vemi::lifecycle";
constexpr std::array<int, 3> kSignals = {SIGTERM, SIGHUP, SIGINT};

// The write end of the socket pair, for the handlers.
std::atomic<int> g_signal_write{-1};

extern "C" void on_signal(int signal) {
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(signal);
  // MSG_NOSIGNAL: once the reading side has shut down, a late signal must not
  // turn into SIGPIPE.
  (void)!::send(g_signal_write.load(), &byte, 1, MSG_NOSIGNAL);
  errno = saved;
}

}  // namespace

struct SignalHandling::State {
  core::os::UniqueFd read_end;
  core::os::UniqueFd write_end;
  std::array<struct sigaction, kSignals.size()> previous{};
  std::thread signals;
  // Started by the "signals" thread at the first signal, joined after it.
  std::thread deadline;
  std::mutex stop_mutex;
  std::condition_variable stop_changed;
  bool stopping = false;
};

namespace {

// Waits ten seconds for the quit to finish, unless the handling ends first.
void quit_deadline(SignalHandling::State& state, int signal) {
  std::unique_lock lock(state.stop_mutex);
  if (state.stop_changed.wait_for(lock, std::chrono::seconds(10),
                                  [&state] { return state.stopping; })) {
    return;
  }
  lock.unlock();
  core::log::warn(kTarget, "quit took too long: ending now", {core::log::field("signal", signal)});
  end_now(signal);
}

void signal_thread(SignalHandling::State& state, const host::EventProxy& proxy) {
  bool first_handled = false;
  for (;;) {
    unsigned char byte = 0;
    const ssize_t got = ::read(state.read_end.get(), &byte, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got != 1) return;
    const int signal = byte;
    if (first_handled) {
      core::log::warn(kTarget, "second termination signal: ending now",
                      {core::log::field("signal", signal)});
      end_now(signal);
    }
    first_handled = true;
    core::log::info(kTarget, "termination signal: quitting", {core::log::field("signal", signal)});
    if (const auto instance = core::runtime::existing_instance()) instance->mark_shutting_down();
    proxy.post(host::SignalEvent{signal});
    core::Result<std::thread> deadline = core::process::start_thread(
        "quit-deadline", [&state, signal] { quit_deadline(state, signal); });
    if (deadline) {
      state.deadline = std::move(*deadline);
    } else {
      core::log::warn(kTarget, "no quit deadline", {core::log::field("error", deadline.error())});
    }
  }
}

}  // namespace

void finish() {
  const std::optional<core::runtime::ShutdownReport> report = core::runtime::shutdown();
  if (!report) return;
  const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(report->elapsed);
  core::log::info(kTarget, "runtime directory removed",
                  {core::log::field("leftover", report->leftover),
                   core::log::field("failures", report->failures.size()),
                   core::log::field("elapsed_us", elapsed.count())});
}

void end_now(int signal) {
  finish();
  std::fflush(stdout);
  std::fflush(stderr);
  // Not exit(): the UI thread may still be running, and static destructors
  // must not run beneath it.
  ::_exit(128 + signal);
}

SignalHandling::SignalHandling(std::unique_ptr<State> state) : state_(std::move(state)) {}

SignalHandling::~SignalHandling() {
  // The handlers go first, so no signal is written to a socket that closes.
  for (std::size_t i = 0; i < kSignals.size(); ++i)
    ::sigaction(kSignals[i], &state_->previous[i], nullptr);
  g_signal_write.store(-1);
  {
    std::lock_guard lock(state_->stop_mutex);
    state_->stopping = true;
  }
  state_->stop_changed.notify_all();
  // The reader sees the end of its socket and returns.
  ::shutdown(state_->write_end.get(), SHUT_WR);
  state_->signals.join();
  if (state_->deadline.joinable()) state_->deadline.join();
}

std::unique_ptr<SignalHandling> handle_signals(host::EventProxy proxy) {
  int fds[2] = {-1, -1};
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
    core::log::warn(kTarget, "termination signals not handled",
                    {core::log::field("error", core::CoreError::from_errno(errno))});
    return nullptr;
  }
  auto state = std::make_unique<SignalHandling::State>();
  state->read_end.reset(fds[0]);
  state->write_end.reset(fds[1]);
  SignalHandling::State& shared = *state;
  core::Result<std::thread> started = core::process::start_thread(
      "signals", [&shared, proxy = std::move(proxy)] { signal_thread(shared, proxy); });
  if (!started) {
    core::log::warn(kTarget, "termination signals not handled",
                    {core::log::field("error", started.error())});
    return nullptr;
  }
  state->signals = std::move(*started);
  g_signal_write.store(state->write_end.get());
  struct sigaction action {};
  action.sa_handler = on_signal;
  // One handler at a time: signals that arrive together are written in the
  // order the system delivers them.
  sigemptyset(&action.sa_mask);
  for (const int signal : kSignals)
    sigaddset(&action.sa_mask, signal);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    if (::sigaction(kSignals[i], &action, &state->previous[i]) != 0) {
      const int error = errno;
      for (std::size_t j = 0; j < i; ++j)
        ::sigaction(kSignals[j], &state->previous[j], nullptr);
      g_signal_write.store(-1);
      ::shutdown(state->write_end.get(), SHUT_WR);
      state->signals.join();
      core::log::warn(kTarget, "termination signals not handled",
                      {core::log::field("error", core::CoreError::from_errno(error))});
      return nullptr;
    }
  }
  return std::unique_ptr<SignalHandling>(new SignalHandling(std::move(state)));
}

void start(const core::runtime::Location& location, const std::string& own) {
  const core::runtime::sweep::Report report = core::runtime::sweep::recover(location, own);
  std::uint64_t removed = 0, kept = 0, failed = 0, with_outcome = 0;
  for (const auto& finding : report.findings) {
    if (finding.outcome) {
      ++with_outcome;
      if (*finding.outcome == "removed") {
        ++removed;
      } else {
        ++failed;
      }
    } else if (finding.state != core::runtime::sweep::FindingState::Own) {
      ++kept;
    }
  }
  if (kept + with_outcome != 0 || report.root_problem) {
    core::log::info(
        kTarget, "runtime recovery",
        {core::log::field("removed", removed), core::log::field("kept", kept),
         core::log::field("failed", failed), core::log::field("truncated", report.truncated),
         core::log::field("elapsed_ms", report.elapsed_ms),
         core::log::field("problem", report.root_problem.value_or(""))});
  }
  for (const auto& finding : report.findings) {
    if (finding.outcome && *finding.outcome != "removed") {
      core::log::warn(kTarget, "runtime recovery",
                      {core::log::field("path", core::workspace::path_text(finding.path)),
                       core::log::field("outcome", *finding.outcome)});
    }
  }
}

}  // namespace vem::native::lifecycle
