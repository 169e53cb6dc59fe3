// Framing and decoding a 10 MB stream of language server messages (published
// diagnostics and semantic-token answers), timed beside nlohmann-json parsing
// the same bodies alone in the same iteration; prints "ratio", this side's
// time over nlohmann's.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/lsp/protocol.h"
#include "core/lsp/semantic_tokens.h"
#include "core/lsp/types/diagnostic.h"
#include "core/lsp/types/json_access.h"

namespace {

namespace lsp = vem::core::lsp;

constexpr std::size_t kStreamBytes = 10u << 20;
constexpr std::size_t kReadBlock = 65536;

std::string diagnostics_body(int n) {
  std::string items;
  for (int i = 0; i < 40; ++i) {
    if (i > 0) items += ',';
    items += fmt::format(
        R"({{"range":{{"start":{{"line":{0},"character":4}},"end":{{"line":{0},"character":12}}}},)"
        R"("severity":{1},"code":"E{0}","source":"bench","message":"unused variable \u00e4 number {0}"}})",
        n * 40 + i, 1 + i % 4);
  }
  return fmt::format(
      R"({{"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":{{"uri":"file:///p/src/f{}.rs","version":3,"diagnostics":[{}]}}}})",
      n, items);
}

std::string tokens_body(int n) {
  std::string data;
  for (int i = 0; i < 2000; ++i)
    data += fmt::format("{}{},{},{},{},{}", i ? "," : "", i % 3 == 0 ? 1 : 0, i % 17, 3 + i % 9,
                        i % 10, i % 4);
  return fmt::format(R"({{"jsonrpc":"2.0","id":{},"result":{{"resultId":"r{}","data":[{}]}}}})",
                     n + 10, n, data);
}

struct Stream {
  std::string bytes;
  std::vector<std::string> bodies;
};

const Stream& stream() {
  static const Stream built = [] {
    Stream out;
    for (int n = 0; out.bytes.size() < kStreamBytes; ++n) {
      auto body = n % 2 == 0 ? diagnostics_body(n) : tokens_body(n);
      out.bytes += fmt::format("Content-Length: {}\r\n\r\n", body.size());
      out.bytes += body;
      out.bodies.push_back(std::move(body));
    }
    return out;
  }();
  return built;
}

lsp::semantic::Provider legend() {
  lsp::semantic::Provider provider;
  provider.token_types.assign(10, "t");
  provider.token_modifiers.assign(4, "m");
  provider.full = true;
  return provider;
}

// The messages of the whole stream framed and decoded; the count of what
// was decoded.
std::size_t frame_and_decode(const Stream& input, const lsp::semantic::Provider& provider) {
  lsp::protocol::FrameReader reader;
  std::size_t decoded = 0;
  for (std::size_t at = 0; at < input.bytes.size(); at += kReadBlock) {
    reader.append(std::string_view(input.bytes).substr(at, kReadBlock));
    while (true) {
      auto next = reader.next_message();
      if (!next || !*next) break;
      const auto& message = **next;
      if (const auto* params = lsp::types::member(message, "params")) {
        decoded += lsp::types::diagnostics(*params)->diagnostics.size();
      } else if (const auto* result = lsp::types::member(message, "result")) {
        const auto answer = lsp::semantic::answer(*result);
        const auto& full = std::get<lsp::semantic::answer_kind::Full>(*answer);
        decoded += lsp::semantic::decode(full.data, provider)->size();
      }
    }
  }
  return decoded;
}

std::size_t nlohmann_parse_bodies(const Stream& input) {
  std::size_t members = 0;
  for (const auto& body : input.bodies)
    members += nlohmann::json::parse(body).size();
  return members;
}

double lsp_bench_seconds(const auto& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The iteration's time is ours; nlohmann's runs after it on the same bodies.
void BM_FrameAndDecodeVsNlohmann(benchmark::State& state) {
  const auto& input = stream();
  const auto provider = legend();
  double our_total = 0;
  double peer_total = 0;
  for (auto _ : state) {
    const double mine =
        lsp_bench_seconds([&] { benchmark::DoNotOptimize(frame_and_decode(input, provider)); });
    peer_total +=
        lsp_bench_seconds([&] { benchmark::DoNotOptimize(nlohmann_parse_bodies(input)); });
    our_total += mine;
    state.SetIterationTime(mine);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.bytes.size()));
  state.counters["nlohmann_ms"] = 1000 * peer_total / static_cast<double>(state.iterations());
  state.counters["ratio"] = our_total / peer_total;
}
BENCHMARK(BM_FrameAndDecodeVsNlohmann)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
