#pragma once

// The state one search run shares between its producer (and the built-in
// walker's threads) and its collector: the channel to the collector, the
// include filter, the files the window searches itself, the result cap and
// the problems met on the way.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/process/bounded_channel.h"
#include "core/process/thread_start.h"
#include "core/search/engine_stop.h"
#include "core/search/file_matches.h"
#include "core/search/include_filter.h"
#include "core/search/search_event.h"

namespace vem::core::search::engine {

// What the producer side sends the collector: files, then one summary.
using Item = std::variant<FileMatches, Summary>;
using ItemChannel = process::BoundedChannel<Item>;

// Room in the channel before a producer waits for the collector.
inline constexpr std::size_t kChannelItems = 256;

class Shared {
 public:
  Shared(ItemChannel::Sender sender, std::optional<IncludeFilter> include,
         std::shared_ptr<Stop> stop, std::set<std::string, std::less<>> skip,
         std::size_t result_cap, process::ThreadStarter start_thread);

  // Passes a file with matches on, unless the window searches it itself or
  // the include globs leave it out; keeps only as many lines as the result
  // cap still allows and stops the run when the cap cuts it. Whether the
  // producer should go on.
  bool file(FileMatches file);

  void problem(std::string text);

  // The end of the run; a stop that the result cap caused is reported as
  // LimitReached.
  Summary summary(Outcome outcome, std::uint64_t skipped_lines,
                  std::chrono::steady_clock::time_point start);

  // Sends the end of the run; a collector that is gone is no matter.
  void end(Summary summary);

  Stop& stop() { return *stop_; }
  // How the run's helper threads are started.
  const process::ThreadStarter& start_thread() const { return start_thread_; }
  bool skipped(std::string_view path) const { return skip_.find(path) != skip_.end(); }

 private:
  ItemChannel::Sender sender_;
  std::optional<IncludeFilter> include_;
  std::shared_ptr<Stop> stop_;
  std::set<std::string, std::less<>> skip_;
  process::ThreadStarter start_thread_;
  std::atomic<std::uint64_t> budget_;
  std::mutex problems_mutex_;
  std::vector<std::string> problems_;
  std::uint64_t problem_count_ = 0;
  std::atomic<std::uint64_t> inexact_paths_{0};
  std::atomic<bool> limit_{false};
};

}  // namespace vem::core::search::engine
