// The git service on large inputs:
//   - the status of a repository with 100,000 files and a few hundred
//     changes, beside `git status --porcelain=v2 -z` alone in the same run
//     (compare the real times of the pair);
//   - the commit graph of 50,000 commits with regular merges.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <asio/awaitable.hpp>
#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include "core/git/git_command.h"
#include "core/git/graph.h"
#include "core/git/status.h"

namespace {

namespace fs = std::filesystem;
using namespace vem::core;

template <typename T>
T await(asio::awaitable<T> task) {
  asio::io_context io;
  std::optional<T> result;
  asio::co_spawn(
      io, [&]() -> asio::awaitable<void> { result.emplace(co_await std::move(task)); },
      [](std::exception_ptr error) {
        if (error) std::rethrow_exception(error);
      });
  io.run();
  return std::move(*result);
}

void run_git(const fs::path& dir, std::vector<std::string> args) {
  auto output = await(process::ToolCommand("git")
                          .current_dir(dir)
                          .env("GIT_CONFIG_GLOBAL", "/dev/null")
                          .timeout(std::chrono::minutes(10))
                          .args(std::move(args))
                          .output());
  if (!output || !output->success()) std::abort();
}

// 100,000 committed files in 1,000 folders, then 300 of them changed, 100
// deleted and 100 new untracked ones. Made once for the run, removed at its end.
class Repository {
 public:
  static const fs::path& root() {
    static Repository repository;
    return repository.root_;
  }

 private:
  Repository() {
    std::string pattern = (fs::temp_directory_path() / "vemi-git-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    root_ = fs::canonical(pattern);
    run_git(root_, {"init", "-q", "-b", "main"});
    for (int d = 0; d < 1000; ++d) {
      const fs::path folder = root_ / fmt::format("dir{:04}", d);
      fs::create_directories(folder);
      for (int f = 0; f < 100; ++f) {
        std::ofstream(folder / fmt::format("file{:03}.txt", f)) << d << ' ' << f << '\n';
      }
    }
    run_git(root_, {"add", "-A"});
    run_git(root_, {"-c", "user.name=bench", "-c", "user.email=bench@example.com", "commit", "-q",
                    "-m", "files"});
    for (int i = 0; i < 300; ++i) {
      std::ofstream(root_ / fmt::format("dir{:04}/file{:03}.txt", i * 3, i % 100)) << "changed\n";
    }
    for (int i = 0; i < 100; ++i) {
      fs::remove(root_ / fmt::format("dir{:04}/file{:03}.txt", i * 7 + 1, 99 - i % 100));
      std::ofstream(root_ / fmt::format("dir{:04}/new{:03}.txt", i, i)) << "new\n";
    }
  }
  ~Repository() {
    std::error_code error;
    fs::remove_all(root_, error);
  }

  fs::path root_;
};

void BM_Status(benchmark::State& state) {
  const fs::path& root = Repository::root();
  for (auto _ : state) {
    auto status = await(git::status(root));
    if (!status) std::abort();
    benchmark::DoNotOptimize(status->entries.size());
  }
}
BENCHMARK(BM_Status)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GitStatusAlone(benchmark::State& state) {
  const fs::path& root = Repository::root();
  for (auto _ : state) {
    auto output = await(git::git(root)
                            .args({"status", "--porcelain=v2", "--branch", "-z",
                                   "--untracked-files=all", "--ignore-submodules=dirty"})
                            .output());
    if (!output) std::abort();
    benchmark::DoNotOptimize(output->stdout_bytes.size());
  }
}
BENCHMARK(BM_GitStatusAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

// 50,000 commits in log order: a main line with a side branch merged back
// every 20 commits.
void BM_Graph(benchmark::State& state) {
  constexpr int kCommits = 50000;
  std::vector<std::string> ids;
  std::vector<std::vector<std::string>> parents(kCommits);
  ids.reserve(kCommits);
  for (int i = 0; i < kCommits; ++i)
    ids.push_back(fmt::format("{:040x}", i + 1));
  for (int i = 0; i + 1 < kCommits; ++i) {
    parents[i].push_back(ids[i + 1]);
    if (i % 20 == 0 && i + 5 < kCommits) parents[i].push_back(ids[i + 5]);
  }
  for (auto _ : state) {
    git::graph::GraphBuilder builder;
    std::size_t width = 0;
    for (int i = 0; i < kCommits; ++i)
      width += builder.push(ids[i], parents[i]).width();
    benchmark::DoNotOptimize(width);
  }
}
BENCHMARK(BM_Graph)->Unit(benchmark::kMillisecond);

}  // namespace
