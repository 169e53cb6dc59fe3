// The key bindings page asks every command for its effective chords and
// whether it was changed, each frame it shows; each ask overlays the user
// keymap afresh. Measured for all 282 commands with a user keymap of a dozen
// entries, beside the length of a 60 Hz frame.

#include <chrono>

#include <benchmark/benchmark.h>

#include "core/json/value.h"
#include "workbench/app/commands/command_info.h"
#include "workbench/app/commands/keys/user_keymap.h"

namespace {

using namespace vem::workbench;
using vem::core::json::Value;

constexpr double kFrameSeconds = 1.0 / 60.0;

UserKeymap dozen_entries() {
  return UserKeymap(vem::core::config::KeymapEntries{
      {"editor.save", Value("Ctrl+Alt+S")},
      {"editor.find", Value()},
      {"git.commit", Value("Ctrl+Alt+K")},
      {"git.push", Value("Ctrl+Alt+P")},
      {"workbench.quit", Value()},
      {"terminal.new", Value("Ctrl+Alt+T")},
      {"run.start", Value("F5")},
      {"run.debug", Value("Shift+F5")},
      {"editor.goToLine", Value("Ctrl+L")},
      {"search.quickOpen", Value("Ctrl+Alt+O")},
      {"explorer.filter", Value("Ctrl+Alt+F")},
      {"no.such", Value("Ctrl+K")},
  });
}

void BM_KeyBindingsPageFrame(benchmark::State& state) {
  const UserKeymap user = dozen_entries();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (const CommandInfo& row : kCommands) {
      benchmark::DoNotOptimize(user.chords(row.command));
      benchmark::DoNotOptimize(user.is_modified(row.command));
    }
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  const double per_frame = elapsed.count() / static_cast<double>(state.iterations());
  state.counters["percent_of_60Hz_frame"] = 100.0 * per_frame / kFrameSeconds;
  state.counters["frame_us"] = kFrameSeconds * 1e6;
}
BENCHMARK(BM_KeyBindingsPageFrame)->Unit(benchmark::kMillisecond);

void BM_WindowKeymapRebuild(benchmark::State& state) {
  const UserKeymap user = dozen_entries();
  for (auto _ : state) {
    benchmark::DoNotOptimize(Keymap::with_user(user));
  }
}
BENCHMARK(BM_WindowKeymapRebuild);

}  // namespace
