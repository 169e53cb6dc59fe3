#include "core/lsp/restart_policy.h"

#include <algorithm>

#include <fmt/format.h>
#include <string.h>

#include "core/unicode/utf8.h"

namespace vem::core::lsp {
namespace {

// A process ended by a signal has no exit code; its reason names the signal.
std::string exit_reason(std::optional<std::int32_t> code, std::optional<int> signal) {
  if (code) return fmt::format("exit code {}", *code);
  if (signal) {
    const char* name = ::sigabbrev_np(*signal);
    if (name != nullptr) return fmt::format("exit code none: ended by signal SIG{}", name);
    return fmt::format("exit code none: ended by signal {}", *signal);
  }
  return "exit code unknown";
}

}  // namespace

std::string exit_detail(std::string_view text) {
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  const auto newline = text.rfind('\n');
  if (newline != std::string_view::npos) text.remove_prefix(newline + 1);
  return std::string(text.substr(0, unicode::byte_offset_of_scalar(text, kExitDetailChars)));
}

RestartDecision CrashHistory::record(Instant now, std::string_view name,
                                     std::optional<std::int32_t> code, std::optional<int> signal,
                                     std::string_view text) {
  std::erase_if(crashes_, [now](Instant at) { return now - at >= kFailureWindow; });
  crashes_.push_back(now);
  const auto count = crashes_.size();
  const auto detail = exit_detail(text);
  RestartDecision decision;
  if (count <= kMaxRestarts) {
    decision.restart_at = now + std::chrono::seconds(1u << (count - 1));
    decision.level = 1;
    decision.seconds = 9;
    decision.notification = fmt::format("{} stopped unexpectedly and is started again.", name);
    return decision;
  }
  decision.stop_reason = detail.empty() ? exit_reason(code, signal) : detail;
  decision.level = 2;
  decision.seconds = 12;
  decision.notification = fmt::format(
      "{} stopped {} times in a row and is not started again{}. Restart Language Servers tries "
      "once more.",
      name, kMaxRestarts + 1, detail.empty() ? std::string() : fmt::format(" ({})", detail));
  return decision;
}

}  // namespace vem::core::lsp
