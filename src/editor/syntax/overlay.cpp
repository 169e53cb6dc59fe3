#include "editor/syntax/overlay.h"

#include <algorithm>
#include <cstddef>

namespace vem::editor::syntax {

std::vector<Span> overlay(const std::vector<Span>& base, const std::vector<Span>& over) {
  if (over.empty()) return base;
  std::vector<Span> result;
  result.reserve(base.size() + over.size());
  // Both lists are sorted, so the index into over only ever moves forward.
  std::size_t i = 0;
  for (const Span& span : base) {
    std::uint64_t p = span.start;
    const std::uint64_t e = span.end;
    while (p < e) {
      while (i < over.size() && over[i].end <= p)
        ++i;
      if (i == over.size()) {
        result.push_back({p, e, span.kind});
        break;
      }
      if (over[i].start <= p) {
        p = std::min(e, over[i].end);
        continue;
      }
      if (over[i].start >= e) {
        result.push_back({p, e, span.kind});
        break;
      }
      result.push_back({p, over[i].start, span.kind});
      p = over[i].start;
    }
  }
  result.insert(result.end(), over.begin(), over.end());
  std::stable_sort(result.begin(), result.end(),
                   [](const Span& a, const Span& b) { return a.start < b.start; });
  return result;
}

}  // namespace vem::editor::syntax
