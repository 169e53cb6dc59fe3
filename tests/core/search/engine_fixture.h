#pragma once

// Runs a search in files to its end and keeps every event it delivered.

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/search/engine.h"

namespace vem::core::search::fixtures {

struct SearchRun {
  std::vector<std::vector<FileMatches>> batches;
  Summary summary;
  int done_events = 0;

  std::vector<FileMatches> files() const {
    std::vector<FileMatches> all;
    for (const auto& batch : batches)
      all.insert(all.end(), batch.begin(), batch.end());
    return all;
  }
  std::size_t line_count() const {
    std::size_t count = 0;
    for (const FileMatches& file : files())
      count += file.lines.size();
    return count;
  }
};

// Collects a search's events; `wait` returns once Done has come.
class Receiver {
 public:
  engine::EventCallback callback() {
    return [this](SearchEvent event) {
      std::lock_guard lock(mutex_);
      if (auto* files = std::get_if<SearchEvent::Files>(&event.value)) {
        run_.batches.push_back(std::move(files->files));
      } else {
        run_.summary = std::get<SearchEvent::Done>(std::move(event.value)).summary;
        ++run_.done_events;
        done_.notify_all();
      }
    };
  }
  SearchRun wait() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return run_.done_events > 0; });
    return run_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  SearchRun run_;
};

// Options that find `pattern` as written, case-sensitively, with room for
// every result a test makes.
inline SearchOptions find(std::string pattern) {
  SearchOptions options;
  options.pattern = std::move(pattern);
  options.case_mode = CaseMode::Sensitive;
  options.max_file_bytes = 1 << 20;
  options.max_results = 10000;
  return options;
}

// With a `ripgrep` program the search runs through it, else on the
// built-in engine. `start_thread` starts the search's threads.
inline SearchRun search(const std::filesystem::path& root, SearchOptions options,
                        std::vector<std::string> extra_excludes = {}, std::uint64_t pending = 0,
                        std::optional<std::filesystem::path> ripgrep = std::nullopt,
                        const process::ThreadStarter& start_thread = process::start_thread) {
  Receiver receiver;
  auto handle = engine::start(
      root, std::move(options), std::move(extra_excludes), std::move(ripgrep),
      std::make_shared<std::atomic<std::uint64_t>>(pending), receiver.callback(), start_thread);
  return receiver.wait();
}

}  // namespace vem::core::search::fixtures
