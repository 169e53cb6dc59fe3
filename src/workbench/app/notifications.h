#pragma once

// A window's short notifications ("toasts"): at most the newest four are
// shown, each until its own expiry. Only the window's UI thread touches them;
// every notification is also written to the log.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vem::workbench::notify {

using Clock = std::chrono::steady_clock;

inline constexpr std::uint8_t kInfo = 0;
inline constexpr std::uint8_t kWarning = 1;
inline constexpr std::uint8_t kError = 2;

// The lifetimes every caller uses for the three levels.
inline constexpr std::uint64_t kInfoSecs = 6;
inline constexpr std::uint64_t kWarningSecs = 9;
inline constexpr std::uint64_t kErrorSecs = 12;

struct Toast {
  std::string message;
  Clock::time_point expires;
  std::uint64_t id = 0;  // 1 for the window's first notification
  std::uint8_t level = kInfo;
};

class Notifications {
 public:
  static constexpr std::size_t kMostShown = 4;

  // Adds a toast that expires `secs` after `now`; level 2 is logged at warn
  // level, the others at info.
  void push_for(std::uint8_t level, std::string_view message, Clock::time_point now,
                std::uint64_t secs);
  // Information for six seconds.
  void push(std::string_view message, Clock::time_point now) {
    push_for(kInfo, message, now, kInfoSecs);
  }
  // Removes the toasts whose expiry is not later than `now`; the time until the
  // next expiry, or none when no toast is left.
  std::optional<Clock::duration> expire(Clock::time_point now);
  // Removes every toast with this id, the others keeping their order; an id
  // that matches none removes nothing.
  void dismiss(std::uint64_t id) {
    std::erase_if(toasts_, [id](const Toast& toast) { return toast.id == id; });
  }

  const std::vector<Toast>& toasts() const { return toasts_; }
  std::uint64_t next_id() const { return next_id_; }

 private:
  std::vector<Toast> toasts_;  // oldest first
  std::uint64_t next_id_ = 0;
};

}  // namespace vem::workbench::notify
