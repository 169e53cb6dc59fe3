// The shortlist of the best files: the whole catalogue on up to eight
// threads with a bounded heap each, or a short list in its own order.

#include <algorithm>
#include <queue>
#include <thread>
#include <tuple>

#include "core/log/log.h"
#include "workbench/picker/quick_open.h"

namespace vem::workbench::picker::quick_open {
namespace {

constexpr std::size_t kRankOneThreadBelow = 20000;
constexpr std::size_t kRankMostWorkers = 8;

// The path text breaks ties inside each worker's shortlist too, so that the
// files cut off at the limit are the last ones of the final order and not
// merely the later ones in the catalogue.
struct RankKey {
  std::int64_t neg_total = 0;
  std::size_t path_len = 0;
  std::string_view path;
  std::size_t entry = 0;
  friend auto operator<=>(const RankKey&, const RankKey&) = default;
};

struct RankCandidate {
  RankKey key;
  std::vector<std::size_t> positions;
  friend bool operator<(const RankCandidate& a, const RankCandidate& b) { return a.key < b.key; }
};

// Whether every byte of every word but "/" occurs in the key in the word's
// order: cheap, and never false for a file the scorer would accept.
bool bytes_in_order(std::string_view key, std::span<const std::string> words) {
  for (const std::string& word : words) {
    std::size_t from = 0;
    for (const char c : word) {
      if (c == '/') continue;
      const std::size_t at = key.find(c, from);
      if (at == std::string_view::npos) return false;
      from = at + 1;
    }
  }
  return true;
}

using RankHeap = std::priority_queue<RankCandidate>;

void rank_chunk(const CatalogData& data, std::span<const std::string> words,
                const std::function<std::int64_t(std::string_view)>& boost, std::size_t limit,
                std::size_t begin, std::size_t end, RankHeap& heap) {
  for (std::size_t i = begin; i < end; ++i) {
    const core::search::catalog::Entry& entry = data.entries[i];
    if (!entry.live) continue;
    const FileRef file = data.file(entry);
    if (!bytes_in_order(file.lower, words)) continue;
    std::optional<Scored> scored = score(file, words);
    if (!scored) continue;
    RankCandidate candidate{{-(scored->total + boost(file.path)), file.path.size(), file.path, i},
                            std::move(scored->positions)};
    if (heap.size() < limit) {
      heap.push(std::move(candidate));
    } else if (candidate.key < heap.top().key) {
      heap.pop();
      heap.push(std::move(candidate));
    }
  }
}

std::size_t rank_workers(std::size_t entries) {
  if (entries < kRankOneThreadBelow) return 1;
  const unsigned reported = std::thread::hardware_concurrency();
  return reported == 0 ? 4 : std::min<std::size_t>(reported, kRankMostWorkers);
}

}  // namespace

std::vector<Ranked> rank(const CatalogData& data, std::span<const std::string> words,
                         const std::function<std::int64_t(std::string_view)>& boost,
                         std::size_t limit) {
  if (limit == 0 || words.empty()) return {};
  const std::size_t n = data.entries.size();
  const std::size_t workers = rank_workers(n);
  const std::size_t chunk = std::max<std::size_t>((n + workers - 1) / workers, 1);
  std::vector<RankHeap> heaps(workers);
  {
    std::vector<std::jthread> threads;
    for (std::size_t w = 1; w < workers; ++w) {
      const std::size_t begin = std::min(w * chunk, n);
      const std::size_t end = std::min((w + 1) * chunk, n);
      try {
        threads.emplace_back(
            [&, begin, end, w] { rank_chunk(data, words, boost, limit, begin, end, heaps[w]); });
      } catch (const std::system_error& error) {
        // Without a thread the chunk is ranked here: slower, never incomplete.
        core::log::debug("vem_workbench::quick_open", "ranking on the calling thread",
                         {core::log::field("error", error.what())});
        rank_chunk(data, words, boost, limit, begin, end, heaps[w]);
      }
    }
    rank_chunk(data, words, boost, limit, 0, std::min(chunk, n), heaps[0]);
  }
  std::vector<RankCandidate> all;
  for (RankHeap& heap : heaps) {
    while (!heap.empty()) {
      all.push_back(std::move(const_cast<RankCandidate&>(heap.top())));
      heap.pop();
    }
  }
  std::stable_sort(all.begin(), all.end(),
                   [](const RankCandidate& a, const RankCandidate& b) { return a.key < b.key; });
  if (all.size() > limit) all.resize(limit);
  std::vector<Ranked> ranked;
  ranked.reserve(all.size());
  for (const RankCandidate& candidate : all) {
    const FileRef file = data.file(data.entries[candidate.key.entry]);
    auto [name_marks, dir_marks] = split_marks(file, candidate.positions);
    ranked.push_back({std::string(file.path), std::move(name_marks), std::move(dir_marks)});
  }
  return ranked;
}

std::vector<Ranked> rank_list(std::span<const std::string> paths,
                              std::span<const std::string> words, std::size_t limit) {
  std::vector<Ranked> ranked;
  if (words.empty()) {
    for (std::size_t i = 0; i < paths.size() && i < limit; ++i)
      ranked.push_back({paths[i], {}, {}});
    return ranked;
  }
  struct Listed {
    std::int64_t neg_total;
    std::size_t index;
    Ranked ranked;
  };
  std::vector<Listed> matches;
  std::int64_t bonus = 150;
  for (std::size_t i = 0; i < paths.size(); ++i, bonus -= 6) {
    const ListedFile listed = listed_file(paths[i]);
    const FileRef file = listed.ref();
    const std::optional<Scored> scored = score(file, words);
    if (!scored) continue;
    auto [name_marks, dir_marks] = split_marks(file, scored->positions);
    matches.push_back({-(scored->total + std::max<std::int64_t>(bonus, 0)),
                       i,
                       {paths[i], std::move(name_marks), std::move(dir_marks)}});
  }
  std::stable_sort(matches.begin(), matches.end(), [](const Listed& a, const Listed& b) {
    return std::tie(a.neg_total, a.index) < std::tie(b.neg_total, b.index);
  });
  for (std::size_t i = 0; i < matches.size() && i < limit; ++i)
    ranked.push_back(std::move(matches[i].ranked));
  return ranked;
}

}  // namespace vem::workbench::picker::quick_open
