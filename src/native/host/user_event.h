#pragma once

// The user events of the host's event loop: the only way other threads reach
// the UI thread. They travel as SDL user events of one type registered at
// start; SDL_PushEvent may be called from any thread.

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>

#include <SDL.h>

namespace vem::native::host {

using Clock = std::chrono::steady_clock;

// Asked by a window's accessibility adapter. No adapter exists for SDL2 and
// Dear ImGui, so nothing posts it yet; the loop drops it for windows that are
// gone and otherwise only schedules a frame.
struct AccessibilityEvent {
  std::uint32_t window = 0;  // the SDL window id
};

// A window's GUI context wants a frame no later than `deadline`; `pass` is the
// window's pass number when the request was made.
struct RepaintEvent {
  std::uint32_t window = 0;  // the SDL window id
  std::uint64_t pass = 0;
  Clock::time_point deadline;
};

struct WakeControllerEvent {};

struct SignalEvent {
  int signal = 0;
};

using UserEvent = std::variant<AccessibilityEvent, RepaintEvent, WakeControllerEvent, SignalEvent>;

// Posts user events into the loop while it runs. Copies share one open flag:
// once the loop has ended (close), posting does nothing, so a thread that
// posts late never touches an SDL that has been shut down.
class EventProxy {
 public:
  // Registers the event type; nullopt when SDL has none left.
  static std::optional<EventProxy> create();

  // False when the loop has ended or SDL refused the event.
  bool post(const UserEvent& event) const;
  // Called by the loop before SDL shuts down.
  void close() const;

  // The decoded event, when `event` is one of ours.
  std::optional<UserEvent> decode(const SDL_Event& event) const;

 private:
  struct State {
    std::mutex mutex;
    bool open = true;
  };
  EventProxy(std::uint32_t type, std::shared_ptr<State> state)
      : type_(type), state_(std::move(state)) {}

  std::uint32_t type_ = 0;
  std::shared_ptr<State> state_;
};

}  // namespace vem::native::host
