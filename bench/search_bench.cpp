// Search in files on one large tree, each side measured beside its peer in
// the same iteration, so that a drift of the machine's speed moves both:
//   - the catalog's full build against `rg --files`;
//   - the built-in engine against plain `rg` (its output only drained), for
//     a literal and a regular expression;
//   - a search through the ripgrep producer against `rg --json` alone,
//     whose output is only drained.
// Each pair prints "ratio" (this side's real time over its peer's) and
// checks once, before timing, that both sides find the same thing (the
// same file set, the same number of matching lines); a pair that disagrees
// fails instead of reporting a time.
//
// The tree is VEMI_SEARCH_TREE when set (a prepared tree, for figures on a
// real project, or the 130,000 files of system folders that
// bench/make_search_tree.sh builds), otherwise copies of /usr/include until it
// holds 100,000 files, plus generated text files, a `.git` folder and a
// `.gitignore`.
//
// With VEMI_CATALOG_LIST=FOLDER the program only builds the catalog of
// FOLDER, prints its files one a line and exits: the whole-process peer of
// `rg --files`, which bench/catalog_vs_rg.sh times and checks.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <sstream>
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
    if (const char* given = std::getenv("VEMI_SEARCH_TREE"); given != nullptr && *given != '\0') {
      root_ = fs::canonical(given);
      return;
    }
    std::string pattern = (fs::temp_directory_path() / "vemi-search-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    root_ = fs::canonical(pattern);
    owned_ = true;
    std::size_t files = 0;
    for (int copy = 0; copy < 50 && files < 100'000; ++copy) {
      std::error_code error;
      fs::copy("/usr/include", root_ / fmt::format("include{}", copy),
               fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
      files = 0;
      for (const auto& entry : fs::recursive_directory_iterator(root_))
        files += entry.is_regular_file() ? 1 : 0;
    }
    generate();
    // Ignored: every copy's "linux" folder and a kind of file, so that the
    // ignore rules are exercised and really leave files out.
    std::ofstream(root_ / ".gitignore") << "linux/\n*.def\n";
    auto git = vem::core::process::ToolCommand("git")
                   .args({"init", "-q", "."})
                   .current_dir(root_)
                   .spawn_std();
    if (!git || !git->wait()) std::abort();
  }
  ~Tree() {
    if (!owned_) return;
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
  bool owned_ = false;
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

// What ripgrep wrote: its byte count, its line count, and the text when kept.
struct RgOutput {
  std::size_t bytes = 0;
  std::size_t lines = 0;
  std::string text;
};

// Runs ripgrep and drains its output.
RgOutput run_rg(std::vector<std::string> args, bool keep = false) {
  auto child = vem::core::process::ToolCommand("rg")
                   .args(std::move(args))
                   .current_dir(Tree::root())
                   .spawn_std();
  if (!child) std::abort();
  auto output = child->take_stdout();
  std::string buffer(256 * 1024, '\0');
  RgOutput result;
  while (true) {
    const ssize_t got = ::read(output.get(), buffer.data(), buffer.size());
    if (got <= 0) break;
    const auto size = static_cast<std::size_t>(got);
    result.bytes += size;
    result.lines += static_cast<std::size_t>(std::count(buffer.data(), buffer.data() + size, '\n'));
    if (keep) result.text.append(buffer.data(), size);
  }
  output.reset();
  (void)child->wait();
  return result;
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

std::size_t build_catalog(const fs::path& root) {
  catalog::Catalog catalog(root, {});
  std::atomic<bool> cancel = false;
  catalog.build(cancel);
  return catalog.read()->count;
}

// ripgrep's arguments for the query with its output in plain text.
std::vector<std::string> plain_rg_args(const SearchOptions& options) {
  std::vector<std::string> args = rg::args(options, {});
  std::erase(args, std::string("--json"));
  return args;
}

double seconds_of(const auto& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times `ours` and `peer` in turn in every iteration; the iteration's time
// is ours, and "ratio" is our total time over the peer's.
void pair(benchmark::State& state, const auto& ours, const auto& peer) {
  double our_total = 0;
  double peer_total = 0;
  for (auto _ : state) {
    const double mine = seconds_of(ours);
    peer_total += seconds_of(peer);
    our_total += mine;
    state.SetIterationTime(mine);
  }
  state.counters["peer_ms"] = 1000 * peer_total / static_cast<double>(state.iterations());
  state.counters["ratio"] = our_total / peer_total;
}

std::set<std::string> lines_of(const std::string& text) {
  std::set<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.insert(line);
  return lines;
}

void BM_CatalogVsRgFiles(benchmark::State& state) {
  const fs::path& root = Tree::root();
  {
    catalog::Catalog catalog(root, {});
    std::atomic<bool> cancel = false;
    catalog.build(cancel);
    std::set<std::string> ours;
    {
      const auto data = catalog.read();
      for (const catalog::Entry& entry : data->entries)
        ours.insert(std::string(data->file(entry).path));
    }
    const std::set<std::string> theirs = lines_of(run_rg({"--files", "--no-config"}, true).text);
    // The catalog also lists links that end at a file, which ripgrep leaves
    // out when it does not follow links: those alone may differ.
    std::erase_if(ours, [&](const std::string& path) {
      return !theirs.contains(path) && fs::is_symlink(root / path);
    });
    if (ours != theirs) {
      state.SkipWithError(
          fmt::format("file sets differ: {} listed, rg {}", ours.size(), theirs.size()).c_str());
      return;
    }
    state.counters["files"] = static_cast<double>(ours.size());
  }
  pair(
      state, [&] { benchmark::DoNotOptimize(build_catalog(root)); },
      [&] {
        benchmark::DoNotOptimize(run_rg({"--files", "--no-config"}));
      });
}

void BM_BuiltinVsRg(benchmark::State& state) {
  const SearchOptions options = query(state.range(0) != 0);
  const std::vector<std::string> args = plain_rg_args(options);
  const Finished found = run_search(options, std::nullopt);
  const std::size_t rg_lines = run_rg(args).lines;
  if (found.lines != rg_lines) {
    state.SkipWithError(
        fmt::format("matching lines differ: {} found, rg {}", found.lines, rg_lines).c_str());
    return;
  }
  state.counters["files"] = static_cast<double>(found.files);
  state.counters["lines"] = static_cast<double>(found.lines);
  pair(
      state, [&] { benchmark::DoNotOptimize(run_search(options, std::nullopt)); },
      [&] { benchmark::DoNotOptimize(run_rg(args)); });
}

void BM_ProducerVsRgJson(benchmark::State& state) {
  const SearchOptions options = query(state.range(0) != 0);
  const std::vector<std::string> args = rg::args(options, {});
  const Finished found = run_search(options, fs::path("rg"));
  const std::size_t rg_lines = run_rg(plain_rg_args(options)).lines;
  if (found.lines != rg_lines) {
    state.SkipWithError(
        fmt::format("matching lines differ: {} found, rg {}", found.lines, rg_lines).c_str());
    return;
  }
  state.counters["files"] = static_cast<double>(found.files);
  state.counters["lines"] = static_cast<double>(found.lines);
  pair(
      state, [&] { benchmark::DoNotOptimize(run_search(options, fs::path("rg"))); },
      [&] { benchmark::DoNotOptimize(run_rg(args)); });
}

// The whole-process mode: see the top of this file.
[[maybe_unused]] const bool kListOnly = [] {
  const char* folder = std::getenv("VEMI_CATALOG_LIST");
  if (folder == nullptr || *folder == '\0') return false;
  catalog::Catalog catalog(folder, {});
  std::atomic<bool> cancel = false;
  catalog.build(cancel);
  std::string out;
  {
    const auto data = catalog.read();
    std::size_t bytes = data->entries.size();
    for (const catalog::PathBlock& block : data->blocks)
      bytes += block.paths.size();
    out.reserve(bytes);
    for (const catalog::Entry& entry : data->entries) {
      out += data->file(entry).path;
      out += '\n';
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
  std::_Exit(0);
}();

// 0: the literal query, 1: the regular expression.
BENCHMARK(BM_CatalogVsRgFiles)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2);
BENCHMARK(BM_BuiltinVsRg)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ProducerVsRgJson)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
