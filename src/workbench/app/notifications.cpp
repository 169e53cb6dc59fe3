#include "workbench/app/notifications.h"

#include <algorithm>

#include "core/log/log.h"

namespace vem::workbench::notify {

void Notifications::push_for(std::uint8_t level, std::string_view message, Clock::time_point now,
                             std::uint64_t secs) {
  ++next_id_;
  if (level == kError) {
    core::log::warn("notify", "notification", {core::log::field("message", message)});
  } else {
    core::log::info("notify", "notification", {core::log::field("message", message)});
  }
  toasts_.push_back(Toast{std::string(message), now + std::chrono::seconds(secs), next_id_, level});
  if (toasts_.size() > kMostShown) {
    toasts_.erase(toasts_.begin(),
                  toasts_.begin() + static_cast<std::ptrdiff_t>(toasts_.size() - kMostShown));
  }
}

std::optional<Clock::duration> Notifications::expire(Clock::time_point now) {
  if (toasts_.empty()) return std::nullopt;
  std::erase_if(toasts_, [now](const Toast& toast) { return toast.expires <= now; });
  if (toasts_.empty()) return std::nullopt;
  Clock::time_point earliest = toasts_.front().expires;
  for (const Toast& toast : toasts_)
    earliest = std::min(earliest, toast.expires);
  return earliest - now;
}

}  // namespace vem::workbench::notify
