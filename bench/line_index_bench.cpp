// Indexing a large file against a plain sequential read of the same file: the
// index should cost little more than reading the bytes. Both run on a file
// generated once into a temporary folder (1 GiB, or 256 MiB when
// VEMI_BENCH_SMALL is set) that is removed at exit; after the first pass the
// file is in the page cache, so both measure memory speed rather than disk.

#include <atomic>
#include <cerrno>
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

void BM_LineIndexBuild(benchmark::State& state) {
  const auto& path = generated.file(state.range(0));
  const std::atomic<bool> cancel{false};
  for (auto _ : state) {
    auto index = LineIndex::build(path, cancel);
    if (!index) {
      state.SkipWithError(index.error().to_string().c_str());
      return;
    }
    benchmark::DoNotOptimize(index->lines());
    state.counters["lines"] = static_cast<double>(index->lines());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_SequentialRead(benchmark::State& state) {
  const auto& path = generated.file(state.range(0));
  const auto block = std::make_unique_for_overwrite<char[]>(kIndexingBlock);
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      state.SkipWithError("cannot open the generated file");
      return;
    }
    std::int64_t total = 0;
    for (ssize_t n; (n = ::read(fd, block.get(), kIndexingBlock)) != 0;) {
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) break;
      total += n;
    }
    ::close(fd);
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_SequentialRead)->Apply(file_sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LineIndexBuild)->Apply(file_sizes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
