#pragma once

// Starting a search in files. The search runs on two threads of its own:
// the producer ("search-run") walks and matches, the collector
// ("search-batch") hands the results to the window's callback in batches
// and ends every search with exactly one Done event.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/search/engine_collector.h"
#include "core/search/engine_stop.h"
#include "core/search/search_options.h"

namespace vem::core::search::engine {

// The window's hold on a running search; dropping it stops the search.
class SearchHandle {
 public:
  explicit SearchHandle(std::shared_ptr<Stop> stop) : stop_(std::move(stop)) {}
  SearchHandle(SearchHandle&& other) noexcept = default;
  SearchHandle& operator=(SearchHandle&& other) noexcept {
    if (this != &other) {
      stop();
      stop_ = std::move(other.stop_);
    }
    return *this;
  }
  SearchHandle(const SearchHandle&) = delete;
  SearchHandle& operator=(const SearchHandle&) = delete;
  ~SearchHandle() { stop(); }

  void stop() const {
    if (stop_) stop_->stop();
  }

 private:
  std::shared_ptr<Stop> stop_;
};

// Starts a search of `root` and returns at once. `extra_excludes` (the
// workspace's) apply before the options' own. With a `ripgrep` program the
// search runs through it, without one on the built-in engine. `pending` counts delivered
// batches the window has not handled yet; the window lowers it. `on_event`
// is called on the collector thread only.
//
// A thread that cannot be started is logged. Without the producer the
// collector ends the search with "The search stopped unexpectedly.";
// without the collector, `on_event` gets a Done event with a failure right
// here, on the caller's thread, and nothing else.
SearchHandle start(const std::filesystem::path& root, SearchOptions options,
                   std::vector<std::string> extra_excludes,
                   std::optional<std::filesystem::path> ripgrep,
                   std::shared_ptr<std::atomic<std::uint64_t>> pending, EventCallback on_event);

}  // namespace vem::core::search::engine
