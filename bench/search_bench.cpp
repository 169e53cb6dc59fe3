// Search in files on one large tree (a copy of /usr/include plus generated
// files), each measured beside ripgrep in the same run:
//   - the catalog's full build against `rg --files`;
//   - the built-in engine against ripgrep, for a literal and a regular
//     expression;
//   - a search through the ripgrep producer against `rg --json` alone,
//     whose output is only drained.
// Compare the real times of each pair.

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include "core/process/tool_command.h"
#include "core/search/catalog.h"
#include "core/search/engine.h"
#include "core/search/rg_command.h"

namespace {

namespace fs = std::filesystem;
using namespace vem::core::search;

// The tree, made once for the whole run and removed at its end.
class Tree {
 public:
  static const fs::path& root() {
    static Tree tree;
    return tree.root_;
  }

 private:
  Tree() {
    std::string pattern = (fs::temp_directory_path() / "vemi-search-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    root_ = fs::canonical(pattern);
    std::error_code error;
    fs::copy("/usr/include", root_ / "include",
             fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    generate();
  }
  ~Tree() {
    std::error_code error;
    fs::remove_all(root_, error);
  }

  // Source-like files: 40 folders of 100 files of about 8 KiB, a few lines
  // much longer than the rest.
  void generate() {
    const char* words[] = {"alpha",    "beta",      "value",   "count",  "needle",
                           "struct",   "return",    "static",  "buffer", "index",
                           "uint32_t", "namespace", "template"};
    std::mt19937 random(42);
    for (int folder = 0; folder < 40; ++folder) {
      const fs::path dir = root_ / "gen" / fmt::format("d{}", folder);
      fs::create_directories(dir);
      for (int file = 0; file < 100; ++file) {
        std::ofstream out(dir / fmt::format("f{}.txt", file));
        for (int line = 0; line < 200; ++line) {
          const int length = line % 97 == 0 ? 300 : 6;
          for (int word = 0; word < length; ++word)
            out << words[random() % std::size(words)] << ' ';
          out << '\n';
        }
      }
    }
  }

  fs::path root_;
};

SearchOptions query(bool regex) {
  SearchOptions options;
  options.pattern = regex ? R"(uint\d+_t\s+\w+)" : "namespace";
  options.regex = regex;
  options.case_mode = CaseMode::Sensitive;
  options.max_file_bytes = 16 * 1024 * 1024;
  options.max_results = 100'000'000;
  return options;
}

// Runs ripgrep and drains its output; the number of bytes it wrote.
std::size_t run_rg(std::vector<std::string> args) {
  auto child = vem::core::process::ToolCommand("rg")
                   .args(std::move(args))
                   .current_dir(Tree::root())
                   .spawn_std();
  if (!child) std::abort();
  auto output = child->take_stdout();
  std::string buffer(256 * 1024, '\0');
  std::size_t total = 0;
  while (true) {
    const ssize_t got = ::read(output.get(), buffer.data(), buffer.size());
    if (got <= 0) break;
    total += static_cast<std::size_t>(got);
  }
  output.reset();
  (void)child->wait();
  return total;
}

struct Finished {
  std::size_t files = 0;
  std::size_t lines = 0;
};

Finished run_search(const SearchOptions& options, std::optional<fs::path> ripgrep) {
  std::mutex mutex;
  std::condition_variable done;
  bool ended = false;
  Finished result;
  auto pending = std::make_shared<std::atomic<std::uint64_t>>(0);
  auto handle =
      engine::start(Tree::root(), options, {}, std::move(ripgrep), pending, [&](SearchEvent event) {
        std::lock_guard lock(mutex);
        if (auto* files = std::get_if<SearchEvent::Files>(&event.value)) {
          // The window handles each batch at once.
          pending->store(0);
          result.files += files->files.size();
          for (const FileMatches& file : files->files)
            result.lines += file.lines.size();
        } else {
          ended = true;
          done.notify_all();
        }
      });
  std::unique_lock lock(mutex);
  done.wait(lock, [&] { return ended; });
  return result;
}

void BM_CatalogBuild(benchmark::State& state) {
  Tree::root();
  std::size_t files = 0;
  for (auto _ : state) {
    catalog::Catalog catalog(Tree::root(), {});
    std::atomic<bool> cancel = false;
    catalog.build(cancel);
    files = catalog.read()->count;
  }
  state.counters["files"] = static_cast<double>(files);
}

void BM_RgFiles(benchmark::State& state) {
  Tree::root();
  for (auto _ : state)
    benchmark::DoNotOptimize(run_rg({"--files", "--no-config"}));
}

void BM_BuiltinSearch(benchmark::State& state) {
  Tree::root();
  const SearchOptions options = query(state.range(0) != 0);
  Finished found;
  for (auto _ : state)
    found = run_search(options, std::nullopt);
  state.counters["files"] = static_cast<double>(found.files);
  state.counters["lines"] = static_cast<double>(found.lines);
}

void BM_RipgrepProducer(benchmark::State& state) {
  Tree::root();
  const SearchOptions options = query(state.range(0) != 0);
  Finished found;
  for (auto _ : state)
    found = run_search(options, fs::path("rg"));
  state.counters["files"] = static_cast<double>(found.files);
  state.counters["lines"] = static_cast<double>(found.lines);
}

void BM_RgJsonAlone(benchmark::State& state) {
  Tree::root();
  const std::vector<std::string> args = rg::args(query(state.range(0) != 0), {});
  std::size_t bytes = 0;
  for (auto _ : state)
    bytes = run_rg(args);
  state.counters["bytes"] = static_cast<double>(bytes);
}

// 0: the literal query, 1: the regular expression.
BENCHMARK(BM_CatalogBuild)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_RgFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_BuiltinSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RgJsonAlone)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RipgrepProducer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
