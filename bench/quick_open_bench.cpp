// Quick-open ranking of a catalogue of 100,000 project paths for a few
// typical queries, and beside it `fzf --filter` over the same list when fzf
// is installed.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "workbench/picker/file_query.h"
#include "workbench/picker/quick_open.h"

namespace {

namespace qo = vem::workbench::picker::quick_open;

// Paths shaped like a large monorepo: packages, nested folders, mixed-case
// names and common extensions.
const std::vector<std::string>& bench_paths() {
  static const std::vector<std::string> paths = [] {
    static constexpr const char* kFolders[] = {"src", "lib", "test", "docs", "include", "tools"};
    static constexpr const char* kNames[] = {"main",   "SearchView", "quick_open",    "index",
                                             "parser", "README",     "config_loader", "widget"};
    static constexpr const char* kExts[] = {".rs", ".ts", ".cpp", ".h", ".md", ".json"};
    std::vector<std::string> made;
    made.reserve(100000);
    for (int i = 0; i < 100000; ++i) {
      made.push_back("packages/pkg" + std::to_string(i % 211) + "/" + kFolders[i % 6] + "/sub" +
                     std::to_string(i % 17) + "/" + kNames[(i / 7) % 8] + std::to_string(i) +
                     kExts[(i / 3) % 6]);
    }
    return made;
  }();
  return paths;
}

const vem::core::search::catalog::CatalogData& bench_catalogue() {
  static const vem::core::search::catalog::CatalogData data = [] {
    vem::core::search::catalog::CatalogData made;
    for (const std::string& path : bench_paths())
      (void)made.push(path);
    return made;
  }();
  return data;
}

const char* const kBenchQueries[] = {"main", "qop", "src/index", "searchview.rs", "pkg12 parser"};

void BM_QuickOpenRank(benchmark::State& state) {
  const auto& data = bench_catalogue();
  const auto query = vem::workbench::picker::FileQuery::parse(kBenchQueries[state.range(0)]);
  const auto no_boost = [](std::string_view) { return std::int64_t{0}; };
  for (auto _ : state) {
    benchmark::DoNotOptimize(qo::rank(data, query.words, no_boost, 200));
  }
  state.SetLabel(kBenchQueries[state.range(0)]);
}
BENCHMARK(BM_QuickOpenRank)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

bool fzf_on_path() {
  return std::system("command -v fzf >/dev/null 2>&1") == 0;
}

void BM_FzfFilter(benchmark::State& state) {
  if (!fzf_on_path()) {
    state.SkipWithError("fzf is not installed");
    return;
  }
  const std::filesystem::path list = std::filesystem::temp_directory_path() / "vemi-bench-paths";
  {
    std::ofstream out(list);
    for (const std::string& path : bench_paths())
      out << path << '\n';
  }
  // The queries are fixed texts of this file, never outside input.
  const std::string command = std::string("fzf --filter '") + kBenchQueries[state.range(0)] +
                              "' < " + list.string() + " > /dev/null";
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::system(command.c_str()));
  }
  state.SetLabel(kBenchQueries[state.range(0)]);
  std::filesystem::remove(list);
}
BENCHMARK(BM_FzfFilter)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace
