#include "core/search/rg_detect.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <thread>

#include <fmt/format.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/process/child.h"
#include "core/process/tool_command.h"
#include "core/unicode/utf8.h"

namespace vem::core::search::rg {
namespace {

using DetectClock = std::chrono::steady_clock;

constexpr std::size_t kVersionOutputBytes = 4096;
constexpr auto kVersionAnswerWait = std::chrono::seconds(5);
constexpr auto kVersionExitPoll = std::chrono::milliseconds(5);

std::string_view detect_trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n\f\v");
  return text.substr(first, last - first + 1);
}

std::string_view detect_first_line(std::string_view text) {
  return text.substr(0, std::min(text.find('\n'), text.size()));
}

// Up to kVersionOutputBytes of the child's output, waiting at most until
// `deadline` for each piece; a silent child that keeps its output open must
// not hold the detection for ever. Empty on a read error.
std::string detect_read_output(int fd, DetectClock::time_point deadline) {
  std::string text;
  char buffer[kVersionOutputBytes];
  while (text.size() < kVersionOutputBytes) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - DetectClock::now());
    if (left.count() <= 0) break;
    pollfd waiting{fd, POLLIN, 0};
    const int ready = ::poll(&waiting, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    const ssize_t got = ::read(fd, buffer, kVersionOutputBytes - text.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return {};
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

// Whether the child has ended, leaving it to be reaped by its handle.
bool detect_has_ended(pid_t pid) {
  siginfo_t info{};
  if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
    return true;  // nothing left to wait for
  }
  return info.si_pid == pid;
}

}  // namespace

std::optional<std::string> parse_version(std::string_view text) {
  const std::string_view line = detect_trim(detect_first_line(text));
  constexpr std::string_view kPrefix = "ripgrep ";
  if (!line.starts_with(kPrefix)) return std::nullopt;
  const std::string_view rest = detect_trim(line.substr(kPrefix.size()));
  if (rest.empty()) return std::nullopt;
  const std::string_view word = rest.substr(0, std::min(rest.find_first_of(" \t"), rest.size()));
  std::string_view major = word.substr(0, std::min(word.find('.'), word.size()));
  if (major.starts_with('+')) major.remove_prefix(1);
  if (major.empty() || major.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(major.data(), major.data() + major.size(), value);
  if (error != std::errc() || end != major.data() + major.size()) return std::nullopt;
  return std::string(word);
}

Detected detect(const std::optional<std::string>& configured) {
  if (configured && (configured->empty() || !configured->starts_with('/'))) {
    return fmt::format("The ripgrep path in the settings must be absolute: {}", *configured);
  }
  const std::filesystem::path wanted = configured ? std::filesystem::path(*configured) : "rg";
  const std::optional<std::filesystem::path> program = process::resolve_program(wanted);
  if (!program) {
    if (configured) return fmt::format("ripgrep was not found at {}.", *configured);
    return std::string(
        "ripgrep (rg) was not found on the PATH. Install it from your package manager, or set "
        "its path in Settings → Search. The built-in search is used meanwhile.");
  }
  auto child = process::ToolCommand(*program).arg(std::string("--version")).spawn_std();
  if (!child) return fmt::format("ripgrep could not be started: {}", child.error().to_string());
  const std::string shown = program->string();
  const os::UniqueFd output = child->take_stdout();
  std::string text = detect_read_output(output.get(), DetectClock::now() + kVersionAnswerWait);
  if (!unicode::is_valid_utf8(text)) text.clear();

  bool killed = false;
  const auto wait_until = DetectClock::now() + kVersionAnswerWait;
  while (!detect_has_ended(child->id())) {
    if (DetectClock::now() >= wait_until) {
      (void)child->kill();
      killed = true;
      break;
    }
    std::this_thread::sleep_for(kVersionExitPoll);
  }
  const auto status = child->wait();
  if (killed || !status || !status->success()) {
    return fmt::format("{} did not answer --version as ripgrep does.", shown);
  }
  const std::optional<std::string> version = parse_version(text);
  if (!version) {
    return fmt::format("{} does not look like ripgrep (it said: {}).", shown,
                       detect_trim(detect_first_line(text)));
  }
  const std::string_view major_text =
      std::string_view(*version).substr(std::string_view(*version).starts_with('+') ? 1 : 0);
  unsigned major = 0;
  std::from_chars(major_text.data(), major_text.data() + major_text.size(), major);
  if (major < kMinimumMajor) {
    return fmt::format("ripgrep {} is too old; version {} or newer is needed.", *version,
                       kMinimumMajor);
  }
  return Ripgrep{*program, *version};
}

}  // namespace vem::core::search::rg
