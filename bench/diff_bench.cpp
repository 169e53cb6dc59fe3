#include <chrono>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "editor/diff/diff.h"

namespace {

using vem::editor::diff::diff_lines;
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

}  // namespace
