#include "native/lifecycle/lifecycle.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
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
int g_signal_write = -1;

extern "C" void on_signal(int signal) {
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(signal);
  (void)!::write(g_signal_write, &byte, 1);
  errno = saved;
}

// Sleeps on the monotonic clock, going on after interruptions.
void sleep_monotonic(std::chrono::seconds duration) {
  timespec until{};
  clock_gettime(CLOCK_MONOTONIC, &until);
  until.tv_sec += duration.count();
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

void signal_thread(int read_fd, host::EventProxy proxy) {
  bool first_handled = false;
  for (;;) {
    unsigned char byte = 0;
    const ssize_t got = ::read(read_fd, &byte, 1);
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
    (void)core::process::start_detached("quit-deadline", [signal] {
      sleep_monotonic(std::chrono::seconds(10));
      core::log::warn(kTarget, "quit took too long: ending now",
                      {core::log::field("signal", signal)});
      end_now(signal);
    });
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

void handle_signals(host::EventProxy proxy) {
  int fds[2] = {-1, -1};
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
    core::log::warn(kTarget, "termination signals not handled",
                    {core::log::field("error", core::CoreError::from_errno(errno))});
    return;
  }
  core::os::UniqueFd read_end(fds[0]);
  core::os::UniqueFd write_end(fds[1]);
  g_signal_write = write_end.get();
  struct sigaction action {};
  action.sa_handler = on_signal;
  // One handler at a time: signals that arrive together are written in the
  // order the system delivers them.
  sigemptyset(&action.sa_mask);
  for (const int signal : kSignals)
    sigaddset(&action.sa_mask, signal);
  action.sa_flags = SA_RESTART;
  struct sigaction previous[kSignals.size()] = {};
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    if (::sigaction(kSignals[i], &action, &previous[i]) != 0) {
      const int error = errno;
      for (std::size_t j = 0; j < i; ++j)
        ::sigaction(kSignals[j], &previous[j], nullptr);
      g_signal_write = -1;
      core::log::warn(kTarget, "termination signals not handled",
                      {core::log::field("error", core::CoreError::from_errno(error))});
      return;
    }
  }
  const int read_fd = read_end.get();
  const core::Status started = core::process::start_detached(
      "signals", [read_fd, proxy = std::move(proxy)] { signal_thread(read_fd, proxy); });
  if (!started) {
    core::log::warn(kTarget, "termination signals not handled",
                    {core::log::field("error", started.error())});
    return;
  }
  // Both ends live as long as the process: the thread reads one, the
  // handlers write the other.
  (void)read_end.release();
  (void)write_end.release();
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
