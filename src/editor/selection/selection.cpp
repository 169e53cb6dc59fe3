#include "editor/selection/selection.h"

#include <algorithm>

namespace vem::editor::selection {

Selection::Selection(std::vector<Range> ranges, std::size_t primary) {
  if (ranges.empty()) {
    ranges_ = {Range::cursor(0)};
    return;
  }
  primary_ = std::min(primary, ranges.size() - 1);
  ranges_ = std::move(ranges);
  normalize();
}

Selection Selection::with_added(const Selection& selection, Range range) {
  Selection s = selection;
  s.ranges_.push_back(range);
  s.primary_ = s.ranges_.size() - 1;
  s.normalize();
  return s;
}

void Selection::normalize() {
  const Range remembered = ranges_[primary_];
  std::stable_sort(ranges_.begin(), ranges_.end(), [](const Range& a, const Range& b) {
    if (a.start() != b.start()) return a.start() < b.start();
    return a.end() < b.end();
  });
  std::vector<Range> out;
  out.reserve(ranges_.size());
  std::optional<std::size_t> primary;
  for (const Range& x : ranges_) {
    const bool separate = out.empty() || x.start() > out.back().end() ||
                          (x.start() == out.back().end() && !x.empty() && !out.back().empty());
    if (separate) {
      out.push_back(x);
    } else {
      Range& y = out.back();
      const std::size_t start = std::min(x.start(), y.start());
      const std::size_t end = std::max(x.end(), y.end());
      std::optional<std::size_t> goal;
      if (x.empty() && y.empty()) goal = y.goal ? y.goal : x.goal;
      const bool back = y.backward();
      y = Range{goal, back ? end : start, back ? start : end};
    }
    if (x == remembered) primary = out.size() - 1;
  }
  ranges_ = std::move(out);
  primary_ = primary.value_or(0);
}

}  // namespace vem::editor::selection
