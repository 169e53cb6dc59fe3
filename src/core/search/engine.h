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
#include <thread>
#include <vector>

#include "core/process/thread_start.h"
#include "core/search/engine_collector.h"
#include "core/search/engine_stop.h"
#include "core/search/search_options.h"

namespace vem::core::search::engine {

// The window's hold on a running search, and the owner of its two threads:
// dropping it stops the search and joins them. It must not be dropped from
// within the search's own callback.
class SearchHandle {
 public:
  explicit SearchHandle(std::shared_ptr<Stop> stop) : stop_(std::move(stop)) {}
  SearchHandle(std::shared_ptr<Stop> stop, std::thread collector, std::thread producer)
      : stop_(std::move(stop)), collector_(std::move(collector)), producer_(std::move(producer)) {}
  SearchHandle(SearchHandle&& other) noexcept = default;
  SearchHandle& operator=(SearchHandle&& other) noexcept {
    if (this != &other) {
      end();
      stop_ = std::move(other.stop_);
      collector_ = std::move(other.collector_);
      producer_ = std::move(other.producer_);
    }
    return *this;
  }
  SearchHandle(const SearchHandle&) = delete;
  SearchHandle& operator=(const SearchHandle&) = delete;
  ~SearchHandle() { end(); }

  void stop() const {
    if (stop_) stop_->stop();
  }

 private:
  // Stops the search and waits for its threads; the collector has then
  // delivered Done.
  void end() {
    stop();
    if (producer_.joinable()) producer_.join();
    if (collector_.joinable()) collector_.join();
  }

  std::shared_ptr<Stop> stop_;
  std::thread collector_;
  std::thread producer_;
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
// here, on the caller's thread, and nothing else. `start_thread` starts
// every thread of the search.
SearchHandle start(const std::filesystem::path& root, SearchOptions options,
                   std::vector<std::string> extra_excludes,
                   std::optional<std::filesystem::path> ripgrep,
                   std::shared_ptr<std::atomic<std::uint64_t>> pending, EventCallback on_event,
                   const process::ThreadStarter& start_thread = process::start_thread);

}  // namespace vem::core::search::engine
