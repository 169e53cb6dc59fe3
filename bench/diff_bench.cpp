// Line diffs: generated texts against deadlines, and real revisions of
// this repository's own files beside `git diff --no-index --minimal` on the
// same pairs. The real-revision case times both in turn in each iteration
// and prints "ratio", our time over git's (git as a whole process per pair,
// as a caller without the library would run it), after checking that both
// find the same number of deleted and inserted lines (both are minimal).
// The repository is VEMI_DIFF_REPO when set, else the one holding this file.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include "core/process/child.h"
#include "core/process/tool_command.h"
#include "editor/diff/diff.h"
#include "vemi_test_paths.h"

namespace {

namespace fs = std::filesystem;
using vem::editor::diff::diff_lines;
using vem::editor::diff::DiffKind;
using vem::editor::diff::LineDiff;

constexpr std::size_t kLines = 20000;

// A source-like line of a few words; the seed keeps runs comparable.
std::string random_line(std::mt19937& rng) {
  static const std::vector<std::string> kWords = {
      "auto", "const", "return", "value", "index", "std::size_t", "if", "for", "(", ")",
      "{",    "}",     "=",      "+",     ";",     "result",      "0",  "1",   "&&"};
  std::string line(std::uniform_int_distribution<std::size_t>(0, 8)(rng), ' ');
  const int words = std::uniform_int_distribution<int>(1, 10)(rng);
  for (int i = 0; i < words; ++i) {
    line += kWords[std::uniform_int_distribution<std::size_t>(0, kWords.size() - 1)(rng)];
    line += ' ';
  }
  line += std::to_string(rng() % 1000);
  line += '\n';
  return line;
}

std::vector<std::string> random_lines(std::mt19937& rng) {
  std::vector<std::string> lines(kLines);
  for (std::string& line : lines)
    line = random_line(rng);
  return lines;
}

std::string join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += line;
  return text;
}

// One line in a hundred replaced, deleted or joined by a new one.
void BM_DiffLinesOnePercentChanged(benchmark::State& state) {
  std::mt19937 rng(2660);
  std::vector<std::string> old_lines = random_lines(rng);
  std::vector<std::string> new_lines = old_lines;
  for (std::size_t i = 0; i < kLines / 100; ++i) {
    const std::size_t at = std::uniform_int_distribution<std::size_t>(0, new_lines.size() - 1)(rng);
    switch (i % 3) {
      case 0:
        new_lines[at] = random_line(rng);
        break;
      case 1:
        new_lines.erase(new_lines.begin() + static_cast<std::ptrdiff_t>(at));
        break;
      default:
        new_lines.insert(new_lines.begin() + static_cast<std::ptrdiff_t>(at), random_line(rng));
        break;
    }
  }
  const std::string old_text = join(old_lines);
  const std::string new_text = join(new_lines);
  std::size_t steps = 0;
  for (auto _ : state) {
    const std::vector<LineDiff> diff =
        diff_lines(old_text, new_text, std::chrono::milliseconds(300));
    steps = diff.size();
    benchmark::DoNotOptimize(diff.data());
  }
  state.counters["steps"] = static_cast<double>(steps);
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(old_text.size() + new_text.size()));
}
BENCHMARK(BM_DiffLinesOnePercentChanged)->Unit(benchmark::kMillisecond);

// No line in common: the longest edit script, which only the deadline ends.
// The argument is the time limit in milliseconds.
void BM_DiffLinesDisjointAgainstDeadline(benchmark::State& state) {
  std::mt19937 rng(2749);
  std::vector<std::string> old_lines = random_lines(rng);
  std::vector<std::string> new_lines = random_lines(rng);
  for (std::size_t i = 0; i < kLines; ++i) {
    old_lines[i] = "old " + std::to_string(i) + " " + old_lines[i];
    new_lines[i] = "new " + std::to_string(i) + " " + new_lines[i];
  }
  const std::string old_text = join(old_lines);
  const std::string new_text = join(new_lines);
  const std::chrono::milliseconds limit(state.range(0));
  std::size_t steps = 0;
  for (auto _ : state) {
    const std::vector<LineDiff> diff = diff_lines(old_text, new_text, limit);
    steps = diff.size();
    benchmark::DoNotOptimize(diff.data());
  }
  state.counters["steps"] = static_cast<double>(steps);
}
BENCHMARK(BM_DiffLinesDisjointAgainstDeadline)
    ->Arg(10)
    ->Arg(50)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond);

// Four distinct lines in random order on both sides: a long edit script with
// equal lines everywhere, so the deadline ends a search that has already
// split the texts many times, and those splits stay in the result.
void BM_DiffLinesInterleavedAgainstDeadline(benchmark::State& state) {
  std::mt19937 rng(2750);
  std::vector<std::string> old_lines(kLines);
  std::vector<std::string> new_lines(kLines);
  for (std::size_t i = 0; i < kLines; ++i) {
    old_lines[i] = std::to_string(rng() % 4) + "\n";
    new_lines[i] = std::to_string(rng() % 4) + "\n";
  }
  const std::string old_text = join(old_lines);
  const std::string new_text = join(new_lines);
  const std::chrono::milliseconds limit(state.range(0));
  std::size_t steps = 0;
  for (auto _ : state) {
    const std::vector<LineDiff> diff = diff_lines(old_text, new_text, limit);
    steps = diff.size();
    benchmark::DoNotOptimize(diff.data());
  }
  state.counters["steps"] = static_cast<double>(steps);
}
BENCHMARK(BM_DiffLinesInterleavedAgainstDeadline)->Arg(50)->Arg(300)->Unit(benchmark::kMillisecond);

// What a program wrote on its standard output, or nothing when it failed to
// start or ended in failure (git diff ends with 1 when the files differ).
std::optional<std::string> output_of(const fs::path& folder, std::vector<std::string> args) {
  auto child =
      vem::core::process::ToolCommand("git").args(std::move(args)).current_dir(folder).spawn_std();
  if (!child) return std::nullopt;
  auto output = child->take_stdout();
  std::string text;
  char buffer[65536];
  for (ssize_t got; (got = ::read(output.get(), buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(got));
  output.reset();
  const auto status = child->wait();
  if (!status || !status->code() || *status->code() > 1) return std::nullopt;
  return text;
}

// Two revisions of one file, written out for git.
struct RevisionPair {
  fs::path old_file;
  fs::path new_file;
  std::string old_text;
  std::string new_text;
};

class Revisions {
 public:
  static const Revisions& get() {
    static Revisions revisions;
    return revisions;
  }
  std::vector<RevisionPair> pairs;
  fs::path folder;

 private:
  Revisions() {
    const char* given = std::getenv("VEMI_DIFF_REPO");
    const fs::path repo =
        given != nullptr && *given != '\0' ? fs::path(given) : fs::path(VEMI_SOURCE_DIR);
    std::string pattern = (fs::temp_directory_path() / "vemi-diff-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    folder = pattern;
    // The files of this repository that changed most often.
    const auto names = output_of(repo, {"log", "--format=", "--name-only", "--", "src"});
    if (!names) return;
    std::map<std::string, int> changes;
    std::istringstream lines(*names);
    for (std::string name; std::getline(lines, name);) {
      if (!name.empty()) ++changes[name];
    }
    std::vector<std::pair<int, std::string>> ranked;
    for (const auto& [name, count] : changes)
      ranked.emplace_back(-count, name);
    std::sort(ranked.begin(), ranked.end());
    int written = 0;
    for (std::size_t f = 0; f < std::min<std::size_t>(ranked.size(), 12); ++f) {
      const std::string& name = ranked[f].second;
      const auto revs = output_of(repo, {"log", "--format=%H", "--", name});
      if (!revs) continue;
      std::vector<std::string> hashes;
      std::istringstream in(*revs);
      for (std::string hash; std::getline(in, hash);)
        hashes.push_back(hash);
      std::vector<std::string> texts;
      for (const std::string& hash : hashes) {
        auto text = output_of(repo, {"show", hash + ":" + name});
        if (text) texts.push_back(std::move(*text));
      }
      // Each revision against the one after it, oldest first.
      for (std::size_t i = texts.size(); i > 1; --i) {
        RevisionPair pair{folder / fmt::format("{}-old", written),
                          folder / fmt::format("{}-new", written), texts[i - 1], texts[i - 2]};
        if (pair.old_text == pair.new_text) continue;
        std::ofstream(pair.old_file, std::ios::binary) << pair.old_text;
        std::ofstream(pair.new_file, std::ios::binary) << pair.new_text;
        pairs.push_back(std::move(pair));
        ++written;
      }
    }
  }
  ~Revisions() {
    std::error_code error;
    fs::remove_all(folder, error);
  }
};

// Deleted plus inserted lines of our diff.
std::size_t changed_lines(const std::vector<LineDiff>& diff) {
  std::size_t changed = 0;
  for (const LineDiff& step : diff) {
    if (step.kind != DiffKind::Equal) changed += step.old_lines.size() + step.new_lines.size();
  }
  return changed;
}

// Deleted plus inserted lines as git counts them; none when git failed.
std::optional<std::size_t> git_changed_lines(const RevisionPair& pair) {
  const auto numstat =
      output_of(Revisions::get().folder,
                {"diff", "--no-index", "--no-ext-diff", "--no-color", "--minimal", "--numstat",
                 pair.old_file.filename().string(), pair.new_file.filename().string()});
  if (!numstat) return std::nullopt;
  std::istringstream in(*numstat);
  std::size_t added = 0;
  std::size_t deleted = 0;
  in >> added >> deleted;
  return added + deleted;
}

void BM_DiffRevisionsVsGit(benchmark::State& state) {
  const Revisions& revisions = Revisions::get();
  if (revisions.pairs.empty()) {
    state.SkipWithError("no revisions found: set VEMI_DIFF_REPO to a git repository");
    return;
  }
  std::size_t lines = 0;
  for (const RevisionPair& pair : revisions.pairs) {
    const std::size_t ours =
        changed_lines(diff_lines(pair.old_text, pair.new_text, std::chrono::seconds(5)));
    const auto theirs = git_changed_lines(pair);
    if (!theirs || ours != *theirs) {
      state.SkipWithError(
          fmt::format("{} changed lines, git {}", ours, theirs ? fmt::to_string(*theirs) : "failed")
              .c_str());
      return;
    }
    lines += ours;
  }
  double our_total = 0;
  double git_total = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    for (const RevisionPair& pair : revisions.pairs)
      benchmark::DoNotOptimize(diff_lines(pair.old_text, pair.new_text, std::chrono::seconds(5)));
    const double mine =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    start = std::chrono::steady_clock::now();
    for (const RevisionPair& pair : revisions.pairs)
      benchmark::DoNotOptimize(git_changed_lines(pair));
    git_total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    our_total += mine;
    state.SetIterationTime(mine);
  }
  state.counters["pairs"] = static_cast<double>(revisions.pairs.size());
  state.counters["changed_lines"] = static_cast<double>(lines);
  state.counters["git_ms"] = 1000 * git_total / static_cast<double>(state.iterations());
  state.counters["ratio"] = our_total / git_total;
}
BENCHMARK(BM_DiffRevisionsVsGit)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
