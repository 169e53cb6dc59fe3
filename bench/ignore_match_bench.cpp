// How fast a path is decided: single globs of the usual shapes, a typical
// project's ignore file, and the rules of a folder six levels into a walk.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "core/search/gitignore_rules.h"
#include "core/search/glob.h"
#include "core/search/ignore_dir.h"

namespace {

using vem::core::search::GitignoreRules;
using vem::core::search::Glob;
using vem::core::search::IgnoreDir;
using vem::core::search::IgnoreOptions;

const char* const kTypicalIgnoreFile = R"(# build output
/build/
/target/
/dist/
out/
*.o
*.a
*.so
*.pyc
__pycache__/
node_modules/
.DS_Store
Thumbs.db
*.swp
*~
.idea/
.vscode/
*.log
!important.log
coverage/
*.tmp
/tmp/
.env
.env.*
!.env.example
docs/_build/
**/generated/**
*.min.js
*.map
vendor/**/test/
[Dd]ebug/
[Rr]elease/
*.[oa]
*.class
*.jar
.gradle/
local.properties
*.iml
cmake-build-*/
)";

std::vector<std::string> sample_paths() {
  std::vector<std::string> paths;
  const char* folders[] = {"src",  "src/core/search", "tests/core",
                           "docs", "vendor/lib/test", "web/app/generated/x"};
  const char* names[] = {"main.cpp", "glob.h",     "notes.md",      "a.o",    "bundle.min.js",
                         "Debug",    "server.log", "important.log", "README", ".env.local"};
  for (const char* folder : folders) {
    for (const char* name : names)
      paths.push_back(std::string(folder) + "/" + name);
  }
  return paths;
}

void match_glob(benchmark::State& state, const char* pattern, const char* path) {
  const Glob glob = *Glob::compile(pattern);
  for (auto _ : state)
    benchmark::DoNotOptimize(glob.matches(path));
}
BENCHMARK_CAPTURE(match_glob, literal, "node_modules", "node_modules");
BENCHMARK_CAPTURE(match_glob, suffix, "*.o", "object_file_name.o");
BENCHMARK_CAPTURE(match_glob, general, "cmake-build-*-[Dd]ebug?", "cmake-build-clang-debug1");
BENCHMARK_CAPTURE(match_glob, globstar, "**/generated/**", "web/app/generated/x/y/z.js");

void match_typical_file(benchmark::State& state) {
  const GitignoreRules rules = GitignoreRules::parse(kTypicalIgnoreFile, nullptr);
  const std::vector<std::string> paths = sample_paths();
  for (auto _ : state) {
    for (const std::string& path : paths) {
      benchmark::DoNotOptimize(rules.last_match(path, false));
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * paths.size()));
}
BENCHMARK(match_typical_file);

// A repository with an ignore file at the top and in two of six folders.
void match_deep_folder(benchmark::State& state) {
  char pattern[] = "/tmp/vemi-ignore-bench-XXXXXX";
  const std::filesystem::path root = ::mkdtemp(pattern);
  const std::filesystem::path deep = root / "a/b/c/d/e/f";
  std::filesystem::create_directories(deep);
  std::filesystem::create_directories(root / ".git/info");
  std::ofstream(root / ".gitignore") << kTypicalIgnoreFile;
  std::ofstream(root / "a/b/.gitignore") << "*.gen\n!keep.gen\n";
  std::ofstream(root / "a/b/c/d/.ignore") << "scratch/\n";

  auto dir = IgnoreDir::root(root, IgnoreOptions{}, nullptr,
                             [](std::string_view) { return std::optional<std::string>(); });
  for (const char* name : {"a", "b", "c", "d", "e", "f"})
    dir = dir->child(name);
  std::vector<std::string> entries;
  for (const char* name : {"main.cpp", "x.gen", "keep.gen", "a.o", "server.log", "scratch"}) {
    entries.push_back(dir->path() + "/" + name);
  }
  for (auto _ : state) {
    for (const std::string& entry : entries) {
      benchmark::DoNotOptimize(dir->match(entry, false));
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * entries.size()));
  std::filesystem::remove_all(root);
}
BENCHMARK(match_deep_folder);

}  // namespace
