// The rope against __gnu_cxx::rope<char> and std::string on the same work,
// same seed, same positions: random single-char edits in a 10 MiB text,
// line-start lookups at random lines, and the cost of a snapshot.
//
// Run in the release preset:
//   cmake --preset release && cmake --build --preset release --target rope_bench
//   build/release/bench/rope_bench

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <ext/rope>

#include "editor/text/rope.h"

namespace {

using vem::editor::text::Rope;
using GnuRope = __gnu_cxx::rope<char>;

constexpr std::size_t kTextBytes = 10u << 20;
constexpr std::size_t kEdits = 1'000'000;
// A std::string edit moves half the text on average; a smaller count of the
// same operations keeps its run short and still gives a steady per-op time.
constexpr std::size_t kStringEdits = 2'000;
constexpr unsigned kSeed = 20240521;

// ASCII source-like text: lines of 20 to 100 chars.
const std::string& document() {
  static const std::string text = [] {
    std::mt19937 rng(kSeed);
    std::string out;
    out.reserve(kTextBytes);
    while (out.size() < kTextBytes) {
      const std::size_t line = 20 + rng() % 81;
      for (std::size_t i = 0; i < line && out.size() + 1 < kTextBytes; ++i)
        out.push_back(static_cast<char>('a' + rng() % 26));
      out.push_back('\n');
    }
    return out;
  }();
  return text;
}

std::size_t line_count() {
  static const std::size_t n = [] {
    const std::string& t = document();
    return static_cast<std::size_t>(std::count(t.begin(), t.end(), '\n')) + 1;
  }();
  return n;
}

struct Edit {
  std::size_t pos;
  bool insert;
  char ch;
};

// Alternating inserts and deletes at random positions; the length stays
// within one of the original, so the same positions are valid everywhere.
const std::vector<Edit>& edits() {
  static const std::vector<Edit> ops = [] {
    std::mt19937_64 rng(kSeed + 1);
    std::vector<Edit> out;
    out.reserve(kEdits);
    std::size_t len = document().size();
    for (std::size_t i = 0; i < kEdits; ++i) {
      const bool insert = i % 2 == 0;
      const std::size_t pos = rng() % (insert ? len + 1 : len);
      out.push_back({pos, insert, static_cast<char>('a' + rng() % 26)});
      len += insert ? 1 : -1;
    }
    return out;
  }();
  return ops;
}

const std::vector<std::size_t>& random_lines() {
  static const std::vector<std::size_t> lines = [] {
    std::mt19937_64 rng(kSeed + 2);
    std::vector<std::size_t> out(1 << 20);
    for (auto& l : out)
      l = rng() % line_count();
    return out;
  }();
  return lines;
}

void per_op(benchmark::State& state, std::size_t ops) {
  state.counters["per_op"] = benchmark::Counter(
      static_cast<double>(ops), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// ---- (a) random single-char edits -------------------------------------------

void BM_Edits_Rope(benchmark::State& state) {
  const auto& ops = edits();
  for (auto _ : state) {
    state.PauseTiming();
    Rope rope(document());
    state.ResumeTiming();
    for (const Edit& e : ops) {
      if (e.insert) {
        rope.insert(e.pos, std::string_view(&e.ch, 1));
      } else {
        rope.remove(e.pos, e.pos + 1);
      }
    }
    benchmark::DoNotOptimize(rope.len_bytes());
  }
  per_op(state, ops.size());
}

void BM_Edits_GnuRope(benchmark::State& state) {
  const auto& ops = edits();
  for (auto _ : state) {
    state.PauseTiming();
    GnuRope rope(document().data(), document().size());
    state.ResumeTiming();
    for (const Edit& e : ops) {
      if (e.insert) {
        rope.insert(e.pos, e.ch);
      } else {
        rope.erase(e.pos, 1);
      }
    }
    benchmark::DoNotOptimize(rope.size());
  }
  per_op(state, ops.size());
}

void BM_Edits_String(benchmark::State& state) {
  const auto& ops = edits();
  for (auto _ : state) {
    state.PauseTiming();
    std::string text = document();
    state.ResumeTiming();
    for (std::size_t i = 0; i < kStringEdits; ++i) {
      const Edit& e = ops[i];
      if (e.insert) {
        text.insert(text.begin() + static_cast<std::ptrdiff_t>(e.pos), e.ch);
      } else {
        text.erase(e.pos, 1);
      }
    }
    benchmark::DoNotOptimize(text.data());
  }
  per_op(state, kStringEdits);
}

// ---- (b) start of a random line ---------------------------------------------

void BM_LineStart_Rope(benchmark::State& state) {
  const Rope rope(document());
  const auto& lines = random_lines();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(rope.line_to_char(lines[i++ & (lines.size() - 1)]));
  }
}

// Neither comparison keeps a line index, so a lookup counts line breaks from
// the start, the fastest way each offers.
void BM_LineStart_GnuRope(benchmark::State& state) {
  const GnuRope rope(document().data(), document().size());
  const auto& lines = random_lines();
  std::size_t i = 0;
  for (auto _ : state) {
    std::size_t want = lines[i++ & (lines.size() - 1)];
    std::size_t pos = 0;
    for (auto it = rope.begin(); want > 0 && it != rope.end(); ++it, ++pos)
      if (*it == '\n') --want;
    benchmark::DoNotOptimize(pos);
  }
}

void BM_LineStart_String(benchmark::State& state) {
  const std::string& text = document();
  const auto& lines = random_lines();
  std::size_t i = 0;
  for (auto _ : state) {
    std::size_t want = lines[i++ & (lines.size() - 1)];
    std::size_t pos = 0;
    while (want > 0) {
      pos = static_cast<std::size_t>(
                static_cast<const char*>(std::memchr(text.data() + pos, '\n', text.size() - pos)) -
                text.data()) +
            1;
      --want;
    }
    benchmark::DoNotOptimize(pos);
  }
}

// ---- (c) snapshots ----------------------------------------------------------

void BM_Snapshot_Rope(benchmark::State& state) {
  const Rope rope(document());
  for (auto _ : state) {
    Rope copy = rope;
    benchmark::DoNotOptimize(copy.len_bytes());
  }
}

void BM_Snapshot_GnuRope(benchmark::State& state) {
  const GnuRope rope(document().data(), document().size());
  for (auto _ : state) {
    GnuRope copy = rope;
    benchmark::DoNotOptimize(copy.size());
  }
}

void BM_Snapshot_String(benchmark::State& state) {
  const std::string& text = document();
  for (auto _ : state) {
    std::string copy = text;
    benchmark::DoNotOptimize(copy.data());
  }
}

// A snapshot taken before every edit: the edit then copies the path it changes
// instead of changing nodes in place.
void BM_SnapshotThenEdit_Rope(benchmark::State& state) {
  Rope rope(document());
  const auto& ops = edits();
  std::size_t i = 0;
  for (auto _ : state) {
    const Rope snapshot = rope;
    const Edit& e = ops[i++ % ops.size()];
    if (e.insert) {
      rope.insert(e.pos, std::string_view(&e.ch, 1));
    } else {
      rope.remove(e.pos, e.pos + 1);
    }
    benchmark::DoNotOptimize(snapshot.len_bytes());
  }
}

void BM_SnapshotThenEdit_GnuRope(benchmark::State& state) {
  GnuRope rope(document().data(), document().size());
  const auto& ops = edits();
  std::size_t i = 0;
  for (auto _ : state) {
    const GnuRope snapshot = rope;
    const Edit& e = ops[i++ % ops.size()];
    if (e.insert) {
      rope.insert(e.pos, e.ch);
    } else {
      rope.erase(e.pos, 1);
    }
    benchmark::DoNotOptimize(snapshot.size());
  }
}

void BM_SnapshotThenEdit_String(benchmark::State& state) {
  std::string text = document();
  const auto& ops = edits();
  std::size_t i = 0;
  for (auto _ : state) {
    const std::string snapshot = text;
    const Edit& e = ops[i++ % ops.size()];
    if (e.insert) {
      text.insert(text.begin() + static_cast<std::ptrdiff_t>(e.pos), e.ch);
    } else {
      text.erase(e.pos, 1);
    }
    benchmark::DoNotOptimize(snapshot.data());
  }
}

BENCHMARK(BM_Edits_Rope)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Edits_GnuRope)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Edits_String)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineStart_Rope);
BENCHMARK(BM_LineStart_GnuRope)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineStart_String)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Snapshot_Rope);
BENCHMARK(BM_Snapshot_GnuRope);
BENCHMARK(BM_Snapshot_String)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnapshotThenEdit_Rope);
BENCHMARK(BM_SnapshotThenEdit_GnuRope);
BENCHMARK(BM_SnapshotThenEdit_String)->Unit(benchmark::kMicrosecond);

}  // namespace
