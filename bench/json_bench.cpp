// Strict load (parse and typed read) and pretty save of a large generated record, in
// the shape of the program's project state: arrays of nested records, optional
// keys, a data-keyed map and floats. Each is timed beside nlohmann-json doing
// the same work on the same bytes (its tree parse with the same typed read;
// its tree built from the same record and dumped with an indent) in the
// same iteration, and prints "ratio", this side's time over nlohmann's.
// Both sides' results are checked first: both reads give the record that
// was written, and both saved texts read back as it.

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "core/json/read.h"
#include "core/json/write.h"

namespace {

namespace json = vem::core::json;
using vem::core::Status;

struct Cursor {
  std::uint32_t line = 0;
  std::uint32_t column = 0;
  friend bool operator==(const Cursor&, const Cursor&) = default;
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
  friend bool operator==(const Tab&, const Tab&) = default;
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
  friend bool operator==(const State&, const State&) = default;
};

// The same record through nlohmann-json's own conversions.
void from_json(const nlohmann::json& node, Cursor& out) {
  node.at("line").get_to(out.line);
  node.at("column").get_to(out.column);
}
void to_json(nlohmann::json& node, const Cursor& cursor) {
  node = {{"line", cursor.line}, {"column", cursor.column}};
}
void from_json(const nlohmann::json& node, Tab& out) {
  node.at("path").get_to(out.path);
  node.at("pinned").get_to(out.pinned);
  node.at("cursors").get_to(out.cursors);
  node.at("folds").get_to(out.folds);
  if (const auto label = node.find("label"); label != node.end()) {
    out.label = label->get<std::string>();
  }
  node.at("scroll").get_to(out.scroll);
}
void to_json(nlohmann::json& node, const Tab& tab) {
  node = {{"path", tab.path},
          {"pinned", tab.pinned},
          {"cursors", tab.cursors},
          {"folds", tab.folds},
          {"scroll", tab.scroll}};
  if (tab.label) node["label"] = *tab.label;
}
void from_json(const nlohmann::json& node, State& out) {
  node.at("version").get_to(out.version);
  node.at("tabs").get_to(out.tabs);
  node.at("history").get_to(out.history);
}
void to_json(nlohmann::json& node, const State& state) {
  node = {{"version", state.version}, {"tabs", state.tabs}, {"history", state.history}};
}

double seconds_of(const auto& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times `ours` and `peer` in turn in every iteration; the iteration's time
// is ours, and "ratio" is our total time over the peer's.
void pair(benchmark::State& bench, const auto& ours, const auto& peer) {
  double our_total = 0;
  double peer_total = 0;
  for (auto _ : bench) {
    const double mine = seconds_of(ours);
    peer_total += seconds_of(peer);
    our_total += mine;
    bench.SetIterationTime(mine);
  }
  bench.counters["nlohmann_ms"] = 1000 * peer_total / static_cast<double>(bench.iterations());
  bench.counters["ratio"] = our_total / peer_total;
}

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
  const State expected = generated_state();
  auto ours = json::read<State>(text);
  if (!ours) {
    bench.SkipWithError(ours.error().to_string().c_str());
    return;
  }
  if (*ours != expected || nlohmann::json::parse(text).get<State>() != expected) {
    bench.SkipWithError("a read differs from the record written");
    return;
  }
  pair(
      bench, [&] { benchmark::DoNotOptimize(json::read<State>(text)); },
      [&] { benchmark::DoNotOptimize(nlohmann::json::parse(text).get<State>()); });
  bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_StrictLoad)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_PrettySave(benchmark::State& bench) {
  const State state = generated_state();
  auto ours = json::write(state);
  if (!ours) {
    bench.SkipWithError(ours.error().to_string().c_str());
    return;
  }
  const std::string theirs = nlohmann::json(state).dump(2);
  const auto our_back = json::read<State>(*ours);
  const auto their_back = json::read<State>(theirs);
  if (!our_back || !their_back || *our_back != state || *their_back != state) {
    bench.SkipWithError("a saved text does not read back as the record");
    return;
  }
  pair(
      bench, [&] { benchmark::DoNotOptimize(json::write(state)); },
      [&] { benchmark::DoNotOptimize(nlohmann::json(state).dump(2)); });
  bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations()) *
                          static_cast<std::int64_t>(ours->size()));
}
BENCHMARK(BM_PrettySave)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
