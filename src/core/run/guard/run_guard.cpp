#include "core/run/guard/run_guard.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include <fcntl.h>
#include <fmt/format.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/error/error_text.h"
#include "core/process/bounded_channel.h"
#include "core/process/child.h"
#include "core/process/spawn.h"
#include "core/process/thread_start.h"
#include "core/run/exec/group.h"

namespace vem::core::run::guard {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::string_view kUsage =
    "vemi: usage: vemi --run-guard [--relay-stdin] -- PROGRAM [ARGS\u2026]";
constexpr auto kOrphanGrace = 5s;
constexpr auto kOrphanPoll = 50ms;
constexpr std::size_t kLifelineChunk = 8192;

struct ProgramExited {
  int status;
};
struct WaitFailed {
  int os_error;
};
struct LifelineEnded {};
using Event = std::variant<ProgramExited, WaitFailed, LifelineEnded>;
using EventChannel = process::BoundedChannel<Event>;
// Each of the two threads sends one event at the most: they never wait.
constexpr std::size_t kEventRoom = 2;

// One line on standard error, written whole; the guard never uses its
// standard output.
void say(std::string_view line) {
  std::string text(line);
  text.push_back('\n');
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

void take_signal(int) {}

// Waits until `fd` has the events asked or `stop` is readable; false for
// the stop.
bool wait_unless_stopped(int fd, short events, int stop) {
  for (;;) {
    pollfd watched[2] = {{fd, events, 0}, {stop, POLLIN, 0}};
    const int ready = ::poll(watched, 2, -1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0 || (watched[1].revents & POLLIN) != 0) return false;
    return true;
  }
}

// Writes to the program's input, which does not block: a program that reads
// nothing must not keep the guard from ending.
bool write_all(int fd, const char* data, std::size_t size, int stop) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      if (!wait_unless_stopped(fd, POLLOUT, stop)) return false;
      continue;
    }
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Reads the guard's input to its end, or until `stop` is readable; in
// protocol mode each chunk goes on to the program. A program that closed its
// input only stops the forwarding: the end of the lifeline must still be seen.
void lifeline_loop(os::UniqueFd program_input, int stop, const EventChannel::Sender& events) {
  // A write to a program that closed its input must fail with EPIPE here
  // instead of ending the guard.
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);

  std::vector<char> buffer(kLifelineChunk);
  for (;;) {
    if (!wait_unless_stopped(STDIN_FILENO, POLLIN, stop)) return;
    const ssize_t n = ::read(STDIN_FILENO, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (program_input &&
        !write_all(program_input.get(), buffer.data(), static_cast<std::size_t>(n), stop)) {
      program_input.reset();
    }
  }
  program_input.reset();
  events.send(LifelineEnded{});
}

void wait_program(pid_t pid, const EventChannel::Sender& events) {
  const auto status = process::reap(pid);
  if (status) {
    events.send(ProgramExited{*status});
  } else {
    events.send(WaitFailed{status.error().os_error()});
  }
}

// Ends the guard the way the program ended, without a core file of its own.
int reraise(int signal) {
  ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
  const rlimit no_core{0, 0};
  ::setrlimit(RLIMIT_CORE, &no_core);
  if (signal >= 1 && signal <= 31) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    if (::sigaction(signal, &action, nullptr) == 0) {
      sigset_t set;
      sigemptyset(&set);
      sigaddset(&set, signal);
      pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
      ::raise(signal);
    } else {
      ::kill(::getpid(), signal);
    }
  }
  return 128 + signal;
}

// The IDE is gone: end the group, politely first.
int orphaned(EventChannel::Receiver& events) {
  const pid_t group = ::getpgrp();
  ::killpg(group, SIGTERM);
  const auto deadline = Clock::now() + kOrphanGrace;
  bool program_gone = false;
  while (!program_gone) {
    const auto now = Clock::now();
    if (now >= deadline) break;
    Event event;
    const auto status = events.receive_until(std::min(deadline, now + kOrphanPoll), event);
    if (status == EventChannel::Receiver::Status::Disconnected) {
      program_gone = true;
    } else if (status == EventChannel::Receiver::Status::Item &&
               !std::holds_alternative<LifelineEnded>(event)) {
      program_gone = true;
    }
  }
  while (program_gone) {
    if (!exec::group_has_others(group)) return 143;
    const auto now = Clock::now();
    if (now >= deadline) break;
    std::this_thread::sleep_for(std::min<Clock::duration>(kOrphanPoll, deadline - now));
  }
  ::killpg(group, SIGKILL);
  return 137;
}

// The guard's two threads, joined before it ends. The wait thread ends with
// the program, which the guard outlives on every path; the lifeline thread
// is told to stop through `stop` first.
struct GuardThreads {
  os::UniqueFd stop{::eventfd(0, EFD_CLOEXEC)};
  process::JoiningThread lifeline;
  process::JoiningThread waiting;

  GuardThreads() = default;
  GuardThreads(const GuardThreads&) = delete;
  GuardThreads& operator=(const GuardThreads&) = delete;
  ~GuardThreads() { end(); }

  void end() {
    const std::uint64_t one = 1;
    if (stop) (void)!::write(stop.get(), &one, sizeof one);
    waiting.join();
    lifeline.join();
  }
};

int guard(bool relay, const std::vector<std::string>& program_and_args) {
  // The guard signals its whole group; the IDE starts it as the group's
  // leader, and a guard started any other way must not reach its caller's
  // group, so it leads a group of its own in every case.
  ::setpgid(0, 0);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction action {};
    action.sa_handler = take_signal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    if (::sigaction(signal, &action, nullptr) != 0) {
      say(fmt::format("vemi: run guard: cannot handle signal {}: {}", signal, error_text(errno)));
    }
  }

  process::Command command;
  command.program = program_and_args.front();
  command.name = command.program;
  // A bare name is looked up the way the system does; the IDE always passes a path.
  command.lookup_in_path = command.program.find('/') == std::string::npos;
  command.args.assign(program_and_args.begin() + 1, program_and_args.end());
  command.stdin_mode = relay ? process::Stdio::pipe() : process::Stdio::null();
  command.stdout_mode = process::Stdio::inherit();
  command.stderr_mode = process::Stdio::inherit();
  auto started = process::spawn_process(command);
  if (!started) {
    const int os_error = started.error().os_error();
    say(fmt::format("vemi: cannot start {}: {}", command.program, error_text(os_error)));
    return os_error == ENOENT ? 127 : 126;
  }
  const pid_t pid = started->pid;

  if (relay) {
    // The guard must not hold the program's output pipe open after the program.
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0 || ::dup2(null, STDOUT_FILENO) < 0) {
      say(fmt::format("vemi: run guard: cannot release the program's output: {}",
                      error_text(errno)));
    }
    if (null >= 0) ::close(null);
  }

  // The program's input is written without blocking (see write_all).
  if (started->stdin_pipe) {
    const int flags = ::fcntl(started->stdin_pipe.get(), F_GETFL);
    if (flags >= 0) ::fcntl(started->stdin_pipe.get(), F_SETFL, flags | O_NONBLOCK);
  }
  GuardThreads threads;
  auto [sender, receiver] = EventChannel::make(kEventRoom);
  bool watching = false;
  auto program_input = std::make_shared<os::UniqueFd>(std::move(started->stdin_pipe));
  if (threads.stop) {
    auto lifeline = process::start_thread("run-guard-lifeline",
                                          [program_input, stop = threads.stop.get(), sender] {
                                            lifeline_loop(std::move(*program_input), stop, sender);
                                          });
    if (lifeline) threads.lifeline = process::JoiningThread(std::move(*lifeline));
    watching = lifeline.has_value();
  }
  // Only the lifeline thread keeps the program's input open.
  program_input.reset();
  if (!watching) say("vemi: run guard: cannot watch for vemi's end");

  auto waiting =
      process::start_thread("run-guard-wait", [pid, sender] { wait_program(pid, sender); });
  if (!waiting) {
    ::killpg(::getpgrp(), SIGKILL);
    return 125;
  }
  threads.waiting = process::JoiningThread(std::move(*waiting));
  {
    // The channel closes once both threads are gone.
    [[maybe_unused]] const EventChannel::Sender dropped = std::move(sender);
  }

  Event event;
  if (receiver.receive(event) == EventChannel::Receiver::Status::Item) {
    if (const auto* exited = std::get_if<ProgramExited>(&event)) {
      const int status = exited->status;
      threads.end();
      if (WIFEXITED(status)) return WEXITSTATUS(status);
      if (WIFSIGNALED(status)) return reraise(WTERMSIG(status));
      return 125;
    }
    if (const auto* failed = std::get_if<WaitFailed>(&event)) {
      say(fmt::format("vemi: run guard: waiting for the program failed: {}",
                      error_text(failed->os_error)));
      return 125;
    }
  }
  return orphaned(receiver);
}

}  // namespace

int run_guard(std::span<const std::string> args) {
  std::size_t next = 0;
  if (next >= args.size() || args[next] != "--run-guard") {
    say(kUsage);
    return 2;
  }
  ++next;
  const bool relay = next < args.size() && args[next] == "--relay-stdin";
  if (relay) ++next;
  if (next >= args.size() || args[next] != "--") {
    say(kUsage);
    return 2;
  }
  ++next;
  if (next >= args.size()) {
    say("vemi: --run-guard: no program");
    return 2;
  }
  return guard(relay, std::vector<std::string>(args.begin() + static_cast<std::ptrdiff_t>(next),
                                               args.end()));
}

}  // namespace vem::core::run::guard
