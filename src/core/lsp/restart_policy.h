#pragma once

// What follows a server's unexpected exit: it is started again after 1, 2
// and 4 seconds, and the fourth exit within 180 seconds stops it for good.
// The window's session keeps one CrashHistory per server and passes the time
// in, so the policy runs on any clock.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vem::core::lsp {

using Instant = std::chrono::steady_clock::time_point;

inline constexpr std::chrono::seconds kFailureWindow{180};
inline constexpr std::size_t kMaxRestarts = 3;
inline constexpr std::size_t kExitDetailChars = 200;

struct RestartDecision {
  // Present: start the server again at this time. Absent: stop it for good
  // with `stop_reason`.
  std::optional<Instant> restart_at;
  std::string stop_reason;
  // The toast to show: level 1 (warning) or 2 (error), its text and seconds.
  std::uint8_t level = 1;
  std::string notification;
  std::uint64_t seconds = 9;
};

// The last line of an exit text, cut to its first 200 characters.
std::string exit_detail(std::string_view text);

class CrashHistory {
 public:
  // Files an unexpected exit of the server `name` at `now` and decides.
  // `code` is a normal exit's code, `signal` the signal that ended it.
  RestartDecision record(Instant now, std::string_view name, std::optional<std::int32_t> code,
                         std::optional<int> signal, std::string_view text);
  std::size_t size() const { return crashes_.size(); }

 private:
  std::vector<Instant> crashes_;
};

}  // namespace vem::core::lsp
