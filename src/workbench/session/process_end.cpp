#include "workbench/session/process_end.h"

#include <csignal>
#include <fstream>
#include <string>
#include <thread>

#include <sys/types.h>
#include <unistd.h>

#include "core/runtime/process_identity.h"

namespace vem::workbench::session {

namespace {

// The state letter of /proc/PID/stat, or none when the process is gone.
std::optional<char> state_of(std::int32_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(stat, text)) return std::nullopt;
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos || close + 2 >= text.size()) return std::nullopt;
  return text[close + 2];
}

// Still the recorded process, and still running (a zombie has ended).
bool still_running(const ProcessRef& ref) {
  const std::optional<std::uint64_t> now =
      core::runtime::start_time(static_cast<std::uint32_t>(ref.pid));
  if (!now) return false;
  if (ref.start_time && *now != *ref.start_time) return false;
  const std::optional<char> state = state_of(ref.pid);
  return state && *state != 'Z' && *state != 'X';
}

bool may_signal(const ProcessRef& ref) {
  if (ref.pid < 2 || ref.pid == ::getpid()) return false;
  if (!ref.start_time) return true;
  return core::runtime::start_time(static_cast<std::uint32_t>(ref.pid)) == ref.start_time;
}

}  // namespace

std::size_t end_processes(const std::vector<ProcessRef>& processes,
                          std::chrono::milliseconds grace) {
  std::vector<ProcessRef> signalled;
  for (const ProcessRef& ref : processes) {
    if (may_signal(ref) && ::kill(ref.pid, SIGTERM) == 0) signalled.push_back(ref);
  }
  const auto deadline = std::chrono::steady_clock::now() + grace;
  while (true) {
    std::erase_if(signalled, [](const ProcessRef& ref) { return !still_running(ref); });
    if (signalled.empty()) return 0;
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(kEndPoll);
  }
  std::size_t killed = 0;
  for (const ProcessRef& ref : signalled) {
    if (may_signal(ref) && ::kill(ref.pid, SIGKILL) == 0) ++killed;
  }
  return killed;
}

}  // namespace vem::workbench::session
