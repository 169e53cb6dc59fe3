// The file watcher on a temporary folder with real writes:
//   - latency from one write to the batch that names it (the debounce
//     time-out of 150 ms is part of it);
//   - a burst of 10,000 file creations until the batch that reports it (a
//     rescan, since the burst is past the batch limit).

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <stdlib.h>

#include "core/watch/workspace_watcher.h"

namespace {

namespace fs = std::filesystem;
using namespace vem::core::watch;

class Folder {
 public:
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "vemi-watch-bench-XXXXXX").string();
    path_ = fs::canonical(::mkdtemp(pattern.data()));
  }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

struct Waiter {
  std::mutex mutex;
  std::condition_variable ready;
  bool seen = false;
  std::function<bool(const FsChangeBatch&)> wanted;

  void note(const FsChangeBatch& batch) {
    std::lock_guard lock(mutex);
    if (wanted && wanted(batch)) {
      seen = true;
      ready.notify_all();
    }
  }
  void expect(std::function<bool(const FsChangeBatch&)> test) {
    std::lock_guard lock(mutex);
    seen = false;
    wanted = std::move(test);
  }
  bool wait() {
    std::unique_lock lock(mutex);
    return ready.wait_for(lock, std::chrono::seconds(30), [&] { return seen; });
  }
};

void write(const fs::path& path) {
  std::ofstream(path) << "x";
}

void BM_WriteToBatch(benchmark::State& state) {
  Folder folder;
  Waiter waiter;
  auto watcher = WorkspaceWatcher::start_own("bench", folder.path(),
                                             [&](FsChangeBatch batch) { waiter.note(batch); });
  if (!watcher) {
    state.SkipWithError(watcher.error().to_string().c_str());
    return;
  }
  int round = 0;
  for (auto _ : state) {
    const std::string name = fmt::format("f{}.txt", round++);
    waiter.expect([&](const FsChangeBatch& batch) {
      return std::find(batch.paths.begin(), batch.paths.end(), name) != batch.paths.end();
    });
    write(folder.path() / name);
    if (!waiter.wait()) state.SkipWithError("no batch named the file");
  }
}
BENCHMARK(BM_WriteToBatch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void BM_BurstOfCreations(benchmark::State& state) {
  Folder folder;
  Waiter waiter;
  auto watcher = WorkspaceWatcher::start_own("bench", folder.path(),
                                             [&](FsChangeBatch batch) { waiter.note(batch); });
  if (!watcher) {
    state.SkipWithError(watcher.error().to_string().c_str());
    return;
  }
  int round = 0;
  for (auto _ : state) {
    const fs::path dir = folder.path() / fmt::format("burst{}", round++);
    fs::create_directory(dir);
    waiter.expect([](const FsChangeBatch& batch) { return batch.rescan; });
    for (int i = 0; i < 10'000; ++i)
      write(dir / fmt::format("{}.txt", i));
    if (!waiter.wait()) state.SkipWithError("no rescan after the burst");
  }
}
BENCHMARK(BM_BurstOfCreations)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
