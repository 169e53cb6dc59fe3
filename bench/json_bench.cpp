// Strict load (parse and typed read) and pretty save of a large generated record, in
// the shape of the program's project state: arrays of nested records, optional
// keys, a data-keyed map and floats.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/json/read.h"
#include "core/json/write.h"

namespace {

namespace json = vem::core::json;
using vem::core::Status;

struct Cursor {
  std::uint32_t line = 0;
  std::uint32_t column = 0;
};

Status read_json(const json::Node& node, Cursor& out) {
  json::Record record(node, "Cursor");
  record.field("line", out.line).field("column", out.column);
  return record.finish();
}

json::Value to_json(const Cursor& cursor) {
  json::Object object;
  object.add("line", cursor.line);
  object.add("column", cursor.column);
  return object;
}

struct Tab {
  std::string path;
  bool pinned = false;
  std::vector<Cursor> cursors;
  std::vector<std::uint32_t> folds;
  std::optional<std::string> label;
  float scroll = 0;
};

Status read_json(const json::Node& node, Tab& out) {
  json::Record record(node, "Tab");
  record.required("path", out.path)
      .field("pinned", out.pinned)
      .field("cursors", out.cursors)
      .field("folds", out.folds)
      .field("label", out.label)
      .field("scroll", out.scroll);
  return record.finish();
}

json::Value to_json(const Tab& tab) {
  json::Object object;
  object.add("path", tab.path);
  object.add("pinned", tab.pinned);
  object.add("cursors", tab.cursors);
  object.add("folds", tab.folds);
  if (tab.label) object.add("label", *tab.label);
  object.add("scroll", tab.scroll);
  return object;
}

struct State {
  std::uint32_t version = 1;
  std::vector<Tab> tabs;
  std::map<std::string, std::vector<std::string>> history;
};

Status read_json(const json::Node& node, State& out) {
  json::Record record(node, "State");
  record.field("version", out.version).field("tabs", out.tabs).field("history", out.history);
  return record.finish();
}

json::Value to_json(const State& state) {
  json::Object object;
  object.add("version", state.version);
  object.add("tabs", state.tabs);
  object.add("history", state.history);
  return object;
}

State generated_state() {
  State state;
  for (std::uint32_t i = 0; i < 12000; ++i) {
    Tab tab;
    tab.path = "src/module_" + std::to_string(i % 97) + "/file_" + std::to_string(i) + ".cpp";
    tab.pinned = i % 5 == 0;
    for (std::uint32_t c = 0; c < 3; ++c)
      tab.cursors.push_back({i * 3 + c, c * 7});
    for (std::uint32_t f = 0; f < 6; ++f)
      tab.folds.push_back(i + f * 40);
    if (i % 3 == 0) tab.label = "note für Tab " + std::to_string(i);
    tab.scroll = static_cast<float>(i % 1000) / 7.0f;
    state.tabs.push_back(std::move(tab));
  }
  for (std::uint32_t k = 0; k < 2000; ++k) {
    auto& entries = state.history["project/" + std::to_string(k * 7919 % 10007)];
    for (std::uint32_t e = 0; e < 5; ++e)
      entries.push_back("query \"" + std::to_string(e) + "\"");
  }
  return state;
}

const std::string& generated_text() {
  static const std::string text = *json::write(generated_state());
  return text;
}

void BM_StrictLoad(benchmark::State& bench) {
  const std::string& text = generated_text();
  for (auto _ : bench) {
    auto state = json::read<State>(text);
    if (!state) {
      bench.SkipWithError(state.error().to_string().c_str());
      break;
    }
    benchmark::DoNotOptimize(state);
  }
  bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_StrictLoad)->Unit(benchmark::kMillisecond);

void BM_PrettySave(benchmark::State& bench) {
  const State state = generated_state();
  std::size_t size = 0;
  for (auto _ : bench) {
    auto text = json::write(state);
    if (!text) {
      bench.SkipWithError(text.error().to_string().c_str());
      break;
    }
    size = text->size();
    benchmark::DoNotOptimize(text);
  }
  bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations()) *
                          static_cast<std::int64_t>(size));
}
BENCHMARK(BM_PrettySave)->Unit(benchmark::kMillisecond);

}  // namespace
