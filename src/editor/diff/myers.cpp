#include "editor/diff/myers.h"

#include <cstddef>
#include <cstdlib>
#include <optional>
#include <utility>

namespace vem::editor::diff {
namespace {

using Index = std::ptrdiff_t;

// Furthest-reaching x on each diagonal k, for |k| up to a bound plus one.
class Frontier {
 public:
  explicit Frontier(Index max_d)
      : offset_(max_d + 1), values_(static_cast<std::size_t>(2 * max_d + 3), 0) {}
  Index& operator[](Index k) { return values_[static_cast<std::size_t>(k + offset_)]; }

 private:
  Index offset_;
  std::vector<Index> values_;
};

// Gathers the equal, deleted and inserted runs that the search reports, in
// order, into steps: touching equal runs join, and the changes between two
// equal runs become one deletion, insertion or replacement.
class StepCollector {
 public:
  void equal(Index old_start, Index new_start, Index size) {
    if (size == 0) return;
    flush_change();
    const auto o = static_cast<std::size_t>(old_start);
    const auto n = static_cast<std::size_t>(new_start);
    const auto s = static_cast<std::size_t>(size);
    if (!steps_.empty() && steps_.back().kind == DiffKind::Equal &&
        steps_.back().old_tokens.end == o) {
      steps_.back().old_tokens.end += s;
      steps_.back().new_tokens.end += s;
      return;
    }
    steps_.push_back({DiffKind::Equal, {o, o + s}, {n, n + s}});
  }

  void change(Index old_start, Index old_end, Index new_start, Index new_end) {
    if (!change_) {
      change_ = TokenStep{DiffKind::Replace,
                          {static_cast<std::size_t>(old_start), static_cast<std::size_t>(old_end)},
                          {static_cast<std::size_t>(new_start), static_cast<std::size_t>(new_end)}};
      return;
    }
    change_->old_tokens.end = static_cast<std::size_t>(old_end);
    change_->new_tokens.end = static_cast<std::size_t>(new_end);
  }

  std::vector<TokenStep> finish() {
    flush_change();
    return std::move(steps_);
  }

 private:
  void flush_change() {
    if (!change_) return;
    if (change_->new_tokens.empty()) {
      change_->kind = DiffKind::Delete;
    } else if (change_->old_tokens.empty()) {
      change_->kind = DiffKind::Insert;
    }
    steps_.push_back(*change_);
    change_.reset();
  }

  std::vector<TokenStep> steps_;
  std::optional<TokenStep> change_;
};

class Myers {
 public:
  Myers(std::span<const TokenId> old_ids, std::span<const TokenId> new_ids,
        Clock::time_point deadline)
      : old_(old_ids),
        new_(new_ids),
        deadline_(deadline),
        forward_(max_d(size(old_ids), size(new_ids))),
        backward_(max_d(size(old_ids), size(new_ids))) {}

  std::vector<TokenStep> run() {
    conquer(0, size(old_), 0, size(new_));
    return steps_.finish();
  }

 private:
  static Index size(std::span<const TokenId> ids) { return static_cast<Index>(ids.size()); }

  // Half the longest possible edit script, rounded up, plus one: the middle
  // snake is always found within this many rounds.
  static Index max_d(Index n, Index m) { return (n + m + 1) / 2 + 1; }

  Index common_prefix(Index old_lo, Index old_hi, Index new_lo, Index new_hi) const {
    Index k = 0;
    while (old_lo + k < old_hi && new_lo + k < new_hi && old_[old_lo + k] == new_[new_lo + k])
      ++k;
    return k;
  }

  Index common_suffix(Index old_lo, Index old_hi, Index new_lo, Index new_hi) const {
    Index k = 0;
    while (old_hi - k > old_lo && new_hi - k > new_lo &&
           old_[old_hi - k - 1] == new_[new_hi - k - 1])
      ++k;
    return k;
  }

  void conquer(Index old_lo, Index old_hi, Index new_lo, Index new_hi) {
    const Index prefix = common_prefix(old_lo, old_hi, new_lo, new_hi);
    steps_.equal(old_lo, new_lo, prefix);
    old_lo += prefix;
    new_lo += prefix;
    const Index suffix = common_suffix(old_lo, old_hi, new_lo, new_hi);
    old_hi -= suffix;
    new_hi -= suffix;

    if (old_lo < old_hi && new_lo < new_hi) {
      if (const auto split = middle_snake(old_lo, old_hi, new_lo, new_hi)) {
        conquer(old_lo, split->first, new_lo, split->second);
        conquer(split->first, old_hi, split->second, new_hi);
      } else {
        steps_.change(old_lo, old_hi, new_lo, new_hi);
      }
    } else if (old_lo < old_hi || new_lo < new_hi) {
      steps_.change(old_lo, old_hi, new_lo, new_hi);
    }
    steps_.equal(old_hi, new_hi, suffix);
  }

  // A point on an optimal edit path between the two ranges, which both are
  // non-empty and differ in their first and in their last token; none once
  // the deadline has passed.
  std::optional<std::pair<Index, Index>> middle_snake(Index old_lo, Index old_hi, Index new_lo,
                                                      Index new_hi) {
    const Index n = old_hi - old_lo;
    const Index m = new_hi - new_lo;
    const Index delta = n - m;
    const bool odd = (delta & 1) != 0;
    forward_[1] = 0;
    backward_[1] = 0;
    const Index d_max = max_d(n, m);
    for (Index d = 0; d < d_max; ++d) {
      if (Clock::now() >= deadline_) return std::nullopt;

      for (Index k = -d; k <= d; k += 2) {
        Index x = (k == -d || (k != d && forward_[k - 1] < forward_[k + 1])) ? forward_[k + 1]
                                                                             : forward_[k - 1] + 1;
        const Index y = x - k;
        const Index x0 = x;
        const Index y0 = y;
        if (x < n && y < m) x += common_prefix(old_lo + x, old_hi, new_lo + y, new_hi);
        forward_[k] = x;
        if (odd && std::abs(k - delta) <= d - 1 && forward_[k] + backward_[delta - k] >= n) {
          return std::pair{old_lo + x0, new_lo + y0};
        }
      }

      for (Index k = -d; k <= d; k += 2) {
        Index x = (k == -d || (k != d && backward_[k - 1] < backward_[k + 1]))
                      ? backward_[k + 1]
                      : backward_[k - 1] + 1;
        Index y = x - k;
        if (x < n && y < m) {
          const Index run = common_suffix(old_lo, old_hi - x, new_lo, new_hi - y);
          x += run;
          y += run;
        }
        backward_[k] = x;
        if (!odd && std::abs(k - delta) <= d && backward_[k] + forward_[delta - k] >= n) {
          return std::pair{old_hi - x, new_hi - y};
        }
      }
    }
    return std::nullopt;
  }

  std::span<const TokenId> old_;
  std::span<const TokenId> new_;
  Clock::time_point deadline_;
  Frontier forward_;
  Frontier backward_;
  StepCollector steps_;
};

}  // namespace

Clock::time_point deadline_after(Clock::duration time_limit) {
  const Clock::time_point now = Clock::now();
  if (time_limit <= Clock::duration::zero()) return now;
  if (time_limit > Clock::time_point::max() - now) return Clock::time_point::max();
  return now + time_limit;
}

std::vector<TokenStep> diff_tokens(std::span<const TokenId> old_ids,
                                   std::span<const TokenId> new_ids, Clock::time_point deadline) {
  return Myers(old_ids, new_ids, deadline).run();
}

}  // namespace vem::editor::diff
