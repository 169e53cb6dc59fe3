// The rope against __gnu_cxx::rope<char> and std::string on the same work,
// same seed, same positions: random single-char edits in a 10 MiB text,
// line-start lookups at random lines, and the cost of a snapshot. The
// typing bursts (64 chars typed at one cursor, then 64 backspaces, at 1, 10
// and 100 MiB) time both ropes in the same run and print "ratio", how many
// times faster this rope is; a run whose ropes do not make the same edits,
// or whose texts end up different, fails. BM_TypingBurst_Rope runs this
// rope's bursts alone, for a profiler:
//   perf record build/bench/bench/rope_bench --benchmark_filter=TypingBurst_Rope/100
//
// Run in the bench preset:
//   cmake --preset bench && cmake --build --preset bench --target rope_bench
//   build/bench/bench/rope_bench

#include <chrono>
#include <cstring>
#include <map>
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

const std::string& text_of(std::size_t bytes);

// ASCII source-like text: lines of 20 to 100 chars.
const std::string& document() {
  return text_of(kTextBytes);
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

// ASCII source-like text of `bytes` bytes, as document() makes, made once
// per size before anything is timed.
const std::string& text_of(std::size_t bytes) {
  static std::map<std::size_t, std::string> texts;
  auto it = texts.find(bytes);
  if (it != texts.end()) return it->second;
  // Thirteen letters from each draw: 100 MiB are made in a fraction of a
  // second, so that a profile of a run is not mostly this.
  std::mt19937_64 rng(kSeed);
  std::string out(bytes, '\n');
  std::uint64_t bits = 0;
  std::size_t left = 0;
  for (std::size_t at = 0; at < bytes;) {
    const std::size_t line = 20 + rng() % 81;
    for (std::size_t i = 0; i < line && at + 1 < bytes; ++i, ++at) {
      if (left == 0) {
        bits = rng();
        left = 13;
      }
      out[at] = static_cast<char>('a' + bits % 26);
      bits /= 26;
      --left;
    }
    ++at;  // the line break
  }
  return texts.emplace(bytes, std::move(out)).first->second;
}

constexpr std::size_t kBurst = 64;
constexpr std::size_t kBursts = 2'000;
constexpr const char* kTyped = "for (int i = 0; i < count; ++i) { total += values[i] * scale; }\n";

// Where each burst is typed: the same positions for both ropes.
std::vector<std::size_t> burst_cursors(std::size_t text_size) {
  std::mt19937_64 rng(kSeed + 2);
  std::vector<std::size_t> cursors(kBursts);
  for (std::size_t& cursor : cursors)
    cursor = rng() % text_size;
  return cursors;
}

// One burst at a cursor: 64 chars typed, then 64 backspaces. Both ropes make
// these same calls, one char each.
template <typename Insert, typename Erase>
void burst(std::size_t cursor, Insert insert, Erase erase) {
  for (std::size_t i = 0; i < kBurst; ++i)
    insert(cursor + i, kTyped[i]);
  for (std::size_t i = kBurst; i > 0; --i)
    erase(cursor + i - 1);
}

void type_bursts(Rope& rope, const std::vector<std::size_t>& cursors) {
  for (const std::size_t cursor : cursors) {
    burst(
        cursor, [&](std::size_t at, char c) { rope.insert(at, std::string_view(&c, 1)); },
        [&](std::size_t at) { rope.remove(at, at + 1); });
  }
}

void type_bursts(GnuRope& rope, const std::vector<std::size_t>& cursors) {
  for (const std::size_t cursor : cursors) {
    burst(
        cursor, [&](std::size_t at, char c) { rope.insert(at, c); },
        [&](std::size_t at) { rope.erase(at, 1); });
  }
}

// Before anything is timed: both ropes, after typing the first burst's chars,
// hold the text with them typed at the cursor, and the whole burst leaves
// them as they were. A run whose ropes do not do the same edits fails.
bool same_edits(const std::string& text, std::size_t cursor) {
  Rope ours(text);
  GnuRope theirs(text.data(), text.size());
  for (std::size_t i = 0; i < kBurst; ++i) {
    ours.insert(cursor + i, std::string_view(kTyped + i, 1));
    theirs.insert(cursor + i, kTyped[i]);
  }
  std::string typed = text;
  typed.insert(cursor, kTyped, kBurst);
  if (ours.to_string() != typed || std::string(theirs.begin(), theirs.end()) != typed) {
    return false;
  }
  for (std::size_t i = kBurst; i > 0; --i) {
    ours.remove(cursor + i - 1, cursor + i);
    theirs.erase(cursor + i - 1, 1);
  }
  return ours.to_string() == text && std::string(theirs.begin(), theirs.end()) == text;
}

// The typing bursts of both ropes in one run, each timed alone: only the
// edits are inside the clock, the texts and ropes are made before it.
void BM_TypingBurst(benchmark::State& state) {
  const std::string& text = text_of(static_cast<std::size_t>(state.range(0)) << 20);
  const std::vector<std::size_t> cursors = burst_cursors(text.size());
  if (!same_edits(text, cursors.front())) {
    state.SkipWithError("the ropes do not make the same edits");
    return;
  }
  Rope ours(text);
  GnuRope theirs(text.data(), text.size());
  double our_total = 0;
  double their_total = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    type_bursts(ours, cursors);
    const double mine =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    start = std::chrono::steady_clock::now();
    type_bursts(theirs, cursors);
    their_total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    our_total += mine;
    state.SetIterationTime(mine);
  }
  // Every burst is taken back: both must hold the text they started with.
  if (ours.to_string() != text || std::string(theirs.begin(), theirs.end()) != text) {
    state.SkipWithError("a rope does not hold its text after the bursts");
    return;
  }
  state.counters["gnu_ms"] = 1000 * their_total / static_cast<double>(state.iterations());
  state.counters["ratio"] = their_total / our_total;
  state.counters["edits"] = static_cast<double>(2 * kBurst * kBursts);
}

// This rope's bursts alone, for a profiler: the same texts, cursors and
// edits as BM_TypingBurst, with nothing else in the loop.
void BM_TypingBurst_Rope(benchmark::State& state) {
  const std::string& text = text_of(static_cast<std::size_t>(state.range(0)) << 20);
  const std::vector<std::size_t> cursors = burst_cursors(text.size());
  Rope ours(text);
  for (auto _ : state)
    type_bursts(ours, cursors);
  if (ours.to_string() != text) state.SkipWithError("the rope does not hold its text");
}

BENCHMARK(BM_TypingBurst)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_TypingBurst_Rope)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3);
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
