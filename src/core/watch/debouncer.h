#pragma once

// A file-change watcher over inotify that holds changes back until they have
// settled. Folders are watched recursively without following symbolic links,
// so a link to a folder outside a watched root never brings its changes in.
//
// The debouncer owns one thread that reads the kernel's notifications, adds
// watches for folders created or moved in (reporting what they already hold,
// since it may have been written before the watch existed), and every tick
// hands the handler the changes that have settled: once no change arrived for
// the time-out, or once the oldest held change is eight time-outs old, so a
// file written without pause is still reported. A lost-events notice of the
// kernel travels as an event marked `need_rescan`; the watched roots are then
// walked again, so that folders made while events were lost are watched too.
//
// The handler runs on the debouncer's thread. It must not destroy the
// debouncer that calls it.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "core/error/core_error.h"
#include "core/watch/debounced_event.h"

namespace vem::core::watch {

inline constexpr std::chrono::microseconds kDebounceTimeout{150'000};
inline constexpr std::chrono::microseconds kDebounceTick{37'500};

using DebounceHandler = std::function<void(DebounceResult)>;

struct DebouncerState;

class Debouncer {
 public:
  // Opens the inotify instance and starts the thread. A failure carries the
  // backend's reason.
  static Result<std::unique_ptr<Debouncer>> create(std::chrono::microseconds timeout,
                                                   std::chrono::microseconds tick,
                                                   DebounceHandler handler);
  // Stops the thread (waiting for a handler call in progress) and the backend.
  ~Debouncer();
  Debouncer(const Debouncer&) = delete;
  Debouncer& operator=(const Debouncer&) = delete;

  // Watches the folder and every folder below it. Subfolders that vanish or
  // cannot be read meanwhile are passed over; any other failure (the root
  // itself, the kernel's watch limit) undoes this call's watches and fails.
  Status watch(const std::filesystem::path& root);
  // Stops watching the folder and everything below it.
  Status unwatch(const std::filesystem::path& root);

 private:
  Debouncer(std::shared_ptr<DebouncerState> state, std::thread thread)
      : state_(std::move(state)), thread_(std::move(thread)) {}
  std::shared_ptr<DebouncerState> state_;
  std::thread thread_;
};

// The reason inside "cannot create watcher: {}" and "cannot watch {}: {}":
// the system's text for a failed call, else the error's display text.
std::string backend_reason(const CoreError& error);

}  // namespace vem::core::watch
