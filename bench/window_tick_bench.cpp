// The window's per-frame tick: draining a burst of 10,000 messages in one
// tick, and an idle tick with 50 open documents, beside the cost of an empty
// loop of the same length. A frame at 60 Hz lasts about 16.7 ms.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "core/config/config_store.h"
#include "workbench/app/shared.h"
#include "workbench/session/workbench.h"

namespace {

namespace app = vem::workbench::app;
namespace session = vem::workbench::session;

class NoWaker final : public app::Waker {
 public:
  void wake() override {}
};

// Fifty open documents as the tick sees them: none unsaved, none changing.
class FiftyDocuments final : public session::ViewParts {
 public:
  void snapshot(vem::core::project::ProjectState& state) const override {
    for (int i = 0; i < 50; ++i) {
      state.tabs.push_back(vem::core::project::TabState{"src/file" + std::to_string(i) + ".rs"});
    }
  }
};

struct Window {
  std::filesystem::path dir;
  app::Shared shared;
  std::unique_ptr<session::Workbench> workbench;

  explicit Window(std::shared_ptr<session::ViewParts> views = nullptr)
      : dir(make_dir()),
        shared(app::Shared::create(vem::core::config::ConfigStore(dir / "config"))) {
    session::WorkbenchOptions options;
    if (views) options.parts.views = std::move(views);
    workbench = session::Workbench::in_app(shared, std::make_shared<NoWaker>(), std::move(options));
  }
  ~Window() {
    workbench.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }

  static std::filesystem::path make_dir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vemi-bench-XXXXXX").string();
    return ::mkdtemp(pattern.data()) != nullptr ? std::filesystem::path(pattern)
                                                : std::filesystem::temp_directory_path();
  }
};

void BM_EmptyLoop(benchmark::State& state) {
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i)
      benchmark::DoNotOptimize(i);
  }
}
BENCHMARK(BM_EmptyLoop);

void BM_DrainTenThousandMessages(benchmark::State& state) {
  Window window;
  const auto now = std::chrono::steady_clock::now();
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 10000; ++i) {
      window.workbench->inbox().send(session::Message::seam(session::MessageKind::TerminalOutput));
    }
    state.ResumeTiming();
    benchmark::DoNotOptimize(window.workbench->process(now));
  }
}
BENCHMARK(BM_DrainTenThousandMessages)->Unit(benchmark::kMillisecond);

void BM_IdleTickFiftyDocuments(benchmark::State& state) {
  Window window(std::make_shared<FiftyDocuments>());
  std::filesystem::create_directories(window.dir / "project");
  const auto now = std::chrono::steady_clock::now();
  window.workbench->open_workspace(window.dir / "project", now);
  window.workbench->process(now);
  for (auto _ : state)
    benchmark::DoNotOptimize(window.workbench->process(now));
}
BENCHMARK(BM_IdleTickFiftyDocuments)->Unit(benchmark::kMicrosecond);

}  // namespace
