#include "core/run/exec/run_threads.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/error/core_error.h"
#include "core/log/log.h"
#include "core/run/exec/group.h"
#include "core/run/exec/log_target.h"

namespace vem::core::run::exec {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::size_t kReadChunk = 32768;
constexpr auto kGroupPoll = 25ms;
constexpr auto kGroupKillAfter = 10s;
constexpr auto kGroupGiveUpAfter = 12s;
constexpr auto kPumpLinger = 500ms;

// After a stop the group may still hold processes the program started; the
// run is not over until they are gone, or killed.
void wait_for_group(Inner& inner, Clock::time_point child_ended) {
  bool killed_here = false;
  for (;;) {
    if (!group_has_others(inner.pgid)) return;
    const auto now = Clock::now();
    if (!killed_here && now - child_ended >= kGroupKillAfter) {
      log::info(kLogTarget, "a stopped run's group lives on; killing it",
                {log::field("pid", inner.pgid)});
      std::lock_guard lock(inner.state_mutex);
      inner.killed = true;
      send_signal(inner, SignalKind::Kill);
      killed_here = true;
    }
    if (now - child_ended >= kGroupGiveUpAfter) return;
    std::this_thread::sleep_for(kGroupPoll);
  }
}

}  // namespace

void reader_loop(os::UniqueFd pipe, Stream stream, int stop, const MsgChannel::Sender& sender) {
  std::vector<char> buffer(kReadChunk);
  for (;;) {
    // A negative `stop` (no eventfd could be made) is left out by poll.
    pollfd watched[2] = {{pipe.get(), POLLIN, 0}, {stop, POLLIN, 0}};
    const int ready = ::poll(watched, 2, -1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0 || (watched[1].revents & POLLIN) != 0) break;
    const ssize_t n = ::read(pipe.get(), buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (!sender.send(OutputMsg{stream, std::string(buffer.data(), static_cast<std::size_t>(n))})) {
      return;  // the pump is gone
    }
  }
  sender.send(StreamEndMsg{});
}

void wait_loop(const std::shared_ptr<Inner>& inner, const MsgChannel::Sender& sender) {
  // Waiting without reaping keeps the child a zombie: its id, which is also
  // the group id, cannot be reused while the group is still looked at.
  siginfo_t info{};
  while (::waitid(P_PID, static_cast<id_t>(inner->pgid), &info, WEXITED | WNOWAIT) != 0 &&
         errno == EINTR) {
  }
  const auto child_ended = Clock::now();

  bool stop_requested = false;
  {
    std::lock_guard lock(inner->state_mutex);
    stop_requested = inner->stop_requested;
  }
  if (stop_requested) wait_for_group(*inner, child_ended);

  bool stopped = false;
  bool killed = false;
  {
    std::lock_guard lock(inner->state_mutex);
    inner->ended = true;
    stopped = inner->stop_requested;
    killed = inner->killed;
  }
  inner->ended_changed.notify_all();

  int status = 0;
  pid_t reaped = 0;
  int reap_error = 0;
  do {
    reaped = ::waitpid(inner->pgid, &status, 0);
  } while (reaped < 0 && errno == EINTR);
  if (reaped < 0) reap_error = errno;
  {
    std::lock_guard lock(inner->lifeline_mutex);
    inner->lifeline.reset();
  }

  ExitInfo exit;
  exit.stopped = stopped;
  exit.killed = killed;
  if (reaped == inner->pgid) {
    if (WIFEXITED(status)) exit.code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) exit.signal = WTERMSIG(status);
    if (exit.code) {
      log::info(kLogTarget, "run ended",
                {log::field("pid", inner->pgid), log::field("code", *exit.code)});
    } else if (exit.signal) {
      log::info(kLogTarget, "run ended",
                {log::field("pid", inner->pgid), log::field("signal", *exit.signal)});
    } else {
      log::info(kLogTarget, "run ended", {log::field("pid", inner->pgid)});
    }
  } else {
    log::warn(
        kLogTarget, "waiting for a run failed",
        {log::field("pid", inner->pgid), log::field("error", CoreError::from_errno(reap_error))});
  }
  sender.send(ExitMsg{exit});
}

void pump_loop(MsgChannel::Receiver& receiver, int readers, std::shared_ptr<OutputSink> sink) {
  int open = readers;
  std::optional<ExitInfo> exit;
  std::optional<Clock::time_point> deadline;
  for (;;) {
    Msg msg;
    const auto status = deadline ? receiver.receive_until(*deadline, msg) : receiver.receive(msg);
    if (status != MsgChannel::Receiver::Status::Item)
      break;  // past the deadline, or every sender gone
    if (auto* output = std::get_if<OutputMsg>(&msg)) {
      sink->output(output->stream, output->bytes);
    } else if (std::holds_alternative<StreamEndMsg>(msg)) {
      if (open > 0) --open;
      if (open == 0 && exit) break;
    } else {
      // A program that left a process holding its pipes open must not look
      // alive: half a second after the exit the run is over regardless.
      exit = std::get<ExitMsg>(msg).exit;
      deadline = Clock::now() + kPumpLinger;
      if (open == 0) break;
    }
  }
  sink->exited(exit.value_or(ExitInfo{}));
}

void join_run_threads(std::vector<std::thread>& threads, Inner& inner) {
  for (std::thread& thread : threads)
    thread.join();
  threads.clear();
  std::vector<std::thread> watchers;
  {
    std::lock_guard lock(inner.state_mutex);
    watchers = std::move(inner.stop_watchers);
  }
  for (std::thread& watcher : watchers)
    watcher.join();
}

}  // namespace vem::core::run::exec
