// Indexing a large file against a plain sequential read of the same file: the
// index should cost little more than reading the bytes. Both run on a file
// generated once into a temporary folder (1 GiB, or 256 MiB when
// VEMI_BENCH_SMALL is set) that is removed at exit; after the first pass the
// file is in the page cache, so both measure memory speed rather than disk.
// The two are timed in turn in every iteration, so that a drift of the
// machine's speed moves both, and "ratio" is the index's time over the
// read's; the index's line count is checked against the file's own.

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include "core/large_file/line_index.h"

namespace {

using vem::core::large_file::kIndexingBlock;
using vem::core::large_file::LineIndex;

constexpr std::int64_t kMiB = 1 << 20;

[[noreturn]] void die(const char* what) {
  std::perror(what);
  std::exit(1);
}

void file_sizes(benchmark::internal::Benchmark* bench) {
  bench->Arg(std::getenv("VEMI_BENCH_SMALL") != nullptr ? 256 * kMiB : 1024 * kMiB);
}

// Lines of 0 to 119 bytes (about 60 on average), repeated to the size asked.
std::string line_pattern() {
  std::string pattern;
  std::uint32_t seed = 1;
  while (pattern.size() < static_cast<std::size_t>(kMiB)) {
    seed = seed * 1103515245 + 12345;
    const std::size_t length = (seed >> 16) % 120;
    for (std::size_t i = 0; i < length; ++i)
      pattern += static_cast<char>('a' + (i + seed) % 26);
    pattern += '\n';
  }
  return pattern;
}

class GeneratedFiles {
 public:
  ~GeneratedFiles() {
    if (dir_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // The path of a file of the given size, written on first use.
  const std::filesystem::path& file(std::int64_t size) {
    auto found = files_.find(size);
    if (found != files_.end()) return found->second;
    if (dir_.empty()) {
      std::string pattern = std::filesystem::temp_directory_path() / "vemi-bench-XXXXXX";
      if (::mkdtemp(pattern.data()) == nullptr) die("mkdtemp");
      dir_ = pattern;
    }
    const auto path = dir_ / ("lines-" + std::to_string(size));
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) die("fopen");
    const std::string lines = line_pattern();
    for (std::int64_t left = size; left > 0;) {
      const auto n = static_cast<std::size_t>(std::min<std::int64_t>(left, lines.size()));
      if (std::fwrite(lines.data(), 1, n, out) != n) die("fwrite");
      left -= static_cast<std::int64_t>(n);
    }
    if (std::fclose(out) != 0) die("fclose");
    return files_.emplace(size, path).first->second;
  }

 private:
  std::filesystem::path dir_;
  std::map<std::int64_t, std::filesystem::path> files_;
};

GeneratedFiles generated;

// The bytes of the file, read in blocks of the indexing size.
std::int64_t read_all(const std::filesystem::path& path, char* block) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) die("open");
  std::int64_t total = 0;
  for (ssize_t n; (n = ::read(fd, block, kIndexingBlock)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) die("read");
    total += n;
  }
  ::close(fd);
  return total;
}

// The file's line count as LineIndex counts them, by counting line feeds.
std::uint64_t lines_of(const std::filesystem::path& path, char* block) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) die("open");
  std::uint64_t feeds = 0;
  char last = '\n';
  for (ssize_t n; (n = ::read(fd, block, kIndexingBlock)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) die("read");
    feeds += static_cast<std::uint64_t>(std::count(block, block + n, '\n'));
    last = block[n - 1];
  }
  ::close(fd);
  return std::max<std::uint64_t>(feeds + (last != '\n' ? 1 : 0), 1);
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_LineIndexVsRead(benchmark::State& state) {
  const auto& path = generated.file(state.range(0));
  const auto block = std::make_unique_for_overwrite<char[]>(kIndexingBlock);
  const std::atomic<bool> cancel{false};
  const std::uint64_t expected = lines_of(path, block.get());
  double index_total = 0;
  double read_total = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    auto index = LineIndex::build(path, cancel);
    const double indexing = seconds_since(start);
    if (!index) {
      state.SkipWithError(index.error().to_string().c_str());
      return;
    }
    if (index->lines() != expected) {
      state.SkipWithError("the index counts a different number of lines");
      return;
    }
    start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(read_all(path, block.get()));
    read_total += seconds_since(start);
    index_total += indexing;
    state.SetIterationTime(indexing);
  }
  state.counters["lines"] = static_cast<double>(expected);
  state.counters["read_ms"] = 1000 * read_total / static_cast<double>(state.iterations());
  state.counters["ratio"] = index_total / read_total;
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_LineIndexVsRead)->Apply(file_sizes)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
