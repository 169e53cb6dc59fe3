// Ranking every command of the palette for the text typed so far, once per
// keystroke, as the palette does on the UI thread, and building the palette's
// candidates once when it opens. Each run prints the time of one ranking
// beside the length of a 60 Hz frame (16.7 ms) and the percentage of it taken.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include "workbench/app/commands/keys/keymap.h"
#include "workbench/app/commands/palette/palette_entries.h"
#include "workbench/app/commands/palette/palette_rank.h"

namespace {

using namespace vem::workbench;

constexpr std::string_view kTyped = "git push branch";

const PaletteEntries& entries() {
  static const PaletteEntries built = palette_entries(
      Keymap::defaults(), [](CommandId) -> std::optional<std::string> { return std::nullopt; },
      {CommandId::GitPush, CommandId::EditorSave}, {});
  return built;
}

constexpr double kFrameSeconds = 1.0 / 60.0;

// Runs the body for every iteration and prints the time of one run as a
// percentage of a 60 Hz frame.
template <typename Body>
void measure_against_frame(benchmark::State& state, Body body) {
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    body();
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  const double per_run = elapsed.count() / static_cast<double>(state.iterations());
  state.counters["percent_of_60Hz_frame"] = 100.0 * per_run / kFrameSeconds;
  state.counters["frame_us"] = kFrameSeconds * 1e6;
}

void BM_RankPerKeystroke(benchmark::State& state) {
  const std::string_view typed = kTyped.substr(0, static_cast<std::size_t>(state.range(0)));
  const auto& candidates = entries().candidates;
  measure_against_frame(state, [&] {
    const palette::Query query = palette::Query::parse(typed);
    benchmark::DoNotOptimize(palette::rank(candidates, query));
  });
  std::string label(1, '"');
  label.append(typed);
  label.push_back('"');
  state.SetLabel(label);
}
BENCHMARK(BM_RankPerKeystroke)->DenseRange(1, static_cast<int>(kTyped.size()));

void BM_RankCategory(benchmark::State& state) {
  const auto& candidates = entries().candidates;
  measure_against_frame(state, [&] {
    benchmark::DoNotOptimize(palette::rank(candidates, palette::Query::parse(">git pu")));
  });
}
BENCHMARK(BM_RankCategory);

void BM_BuildPaletteEntries(benchmark::State& state) {
  const Keymap keymap = Keymap::defaults();
  measure_against_frame(state, [&] {
    benchmark::DoNotOptimize(palette_entries(
        keymap, [](CommandId) -> std::optional<std::string> { return std::nullopt; }, {}, {}));
  });
}
BENCHMARK(BM_BuildPaletteEntries);

}  // namespace
