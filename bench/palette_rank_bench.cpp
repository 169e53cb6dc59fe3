// Ranking every command of the palette for the text typed so far, once per
// keystroke, as the palette does on the UI thread. Each run prints the time of
// one ranking beside the share of a 60 Hz frame (16.7 ms) it takes.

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

void frame_share(benchmark::State& state) {
  // seconds / (iterations / 60) is the time of one ranking in 60 Hz frames.
  state.counters["share_of_60Hz_frame"] = benchmark::Counter(
      1.0 / 60.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_RankPerKeystroke(benchmark::State& state) {
  const std::string_view typed = kTyped.substr(0, static_cast<std::size_t>(state.range(0)));
  const auto& candidates = entries().candidates;
  for (auto _ : state) {
    const palette::Query query = palette::Query::parse(typed);
    benchmark::DoNotOptimize(palette::rank(candidates, query));
  }
  state.SetLabel("\"" + std::string(typed) + "\"");
  frame_share(state);
}
BENCHMARK(BM_RankPerKeystroke)->DenseRange(1, static_cast<int>(kTyped.size()));

void BM_RankCategory(benchmark::State& state) {
  const auto& candidates = entries().candidates;
  for (auto _ : state) {
    benchmark::DoNotOptimize(palette::rank(candidates, palette::Query::parse(">git pu")));
  }
  frame_share(state);
}
BENCHMARK(BM_RankCategory);

void BM_BuildPaletteEntries(benchmark::State& state) {
  const Keymap keymap = Keymap::defaults();
  for (auto _ : state) {
    benchmark::DoNotOptimize(palette_entries(
        keymap, [](CommandId) -> std::optional<std::string> { return std::nullopt; }, {}, {}));
  }
  frame_share(state);
}
BENCHMARK(BM_BuildPaletteEntries);

}  // namespace
