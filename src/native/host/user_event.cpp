#include "native/host/user_event.h"

#include <type_traits>

namespace vem::native::host {
namespace {

// The payload fields of an SDL user event are two pointers: a pass number and
// a deadline need 64 bits each.
static_assert(sizeof(void*) == sizeof(std::uint64_t));

enum Code : Sint32 { kAccessibility = 1, kRepaint, kWakeController, kSignal };

void* as_pointer(std::uint64_t value) {
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(value));
}

std::uint64_t as_number(void* value) {
  return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(value));
}

}  // namespace

std::optional<EventProxy> EventProxy::create() {
  const Uint32 type = SDL_RegisterEvents(1);
  if (type == static_cast<Uint32>(-1)) return std::nullopt;
  return EventProxy(type, std::make_shared<State>());
}

bool EventProxy::post(const UserEvent& event) const {
  SDL_Event sdl{};
  sdl.type = type_;
  std::visit(
      [&sdl](const auto& e) {
        using T = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<T, AccessibilityEvent>) {
          sdl.user.code = kAccessibility;
          sdl.user.windowID = e.window;
        } else if constexpr (std::is_same_v<T, RepaintEvent>) {
          sdl.user.code = kRepaint;
          sdl.user.windowID = e.window;
          sdl.user.data1 = as_pointer(e.pass);
          sdl.user.data2 = as_pointer(static_cast<std::uint64_t>(
              std::chrono::duration_cast<std::chrono::nanoseconds>(e.deadline.time_since_epoch())
                  .count()));
        } else if constexpr (std::is_same_v<T, WakeControllerEvent>) {
          sdl.user.code = kWakeController;
        } else {
          sdl.user.code = kSignal;
          sdl.user.data1 =
              as_pointer(static_cast<std::uint64_t>(static_cast<std::uint32_t>(e.signal)));
        }
      },
      event);
  const std::lock_guard guard(state_->mutex);
  if (!state_->open) return false;
  return SDL_PushEvent(&sdl) == 1;
}

void EventProxy::close() const {
  const std::lock_guard guard(state_->mutex);
  state_->open = false;
}

std::optional<UserEvent> EventProxy::decode(const SDL_Event& event) const {
  if (event.type != type_) return std::nullopt;
  switch (event.user.code) {
    case kAccessibility:
      return AccessibilityEvent{event.user.windowID};
    case kRepaint:
      return RepaintEvent{event.user.windowID, as_number(event.user.data1),
                          Clock::time_point(std::chrono::nanoseconds(
                              static_cast<std::int64_t>(as_number(event.user.data2))))};
    case kWakeController:
      return WakeControllerEvent{};
    case kSignal:
      return SignalEvent{static_cast<int>(static_cast<std::uint32_t>(as_number(event.user.data1)))};
    default:
      return std::nullopt;
  }
}

}  // namespace vem::native::host
