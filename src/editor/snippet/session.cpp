#include "editor/snippet/session.h"

#include <algorithm>

#include "core/unicode/utf8.h"

namespace vem::editor::snippet {

std::optional<SnippetSession> SnippetSession::create(const Expanded& expanded, std::uint64_t at) {
  if (expanded.stops.size() <= 1) return std::nullopt;
  SnippetSession session;
  session.stops = expanded.stops;
  for (Stop& stop : session.stops) {
    for (Range& range : stop.ranges) {
      range.start += at;
      range.end += at;
    }
  }
  session.start = at;
  session.end = at + core::unicode::scalar_count(expanded.text);
  return session;
}

bool SnippetSession::follow(std::uint64_t a, std::uint64_t b, std::uint64_t n) {
  // A position at or after the replaced chars moves by the change in length;
  // p - (b - a) cannot wrap because p >= b.
  const auto shift = [&](std::uint64_t p) { return p >= b ? p - (b - a) + n : p; };

  if (b < start || a > end) {
    start = shift(start);
    end = shift(end);
    for (Stop& stop : stops) {
      for (Range& range : stop.ranges) {
        range.start = shift(range.start);
        range.end = shift(range.end);
      }
    }
    return true;
  }

  if (current >= stops.size()) return false;
  std::vector<Stop> rebuilt;
  rebuilt.reserve(stops.size());
  for (std::size_t index = 0; index < stops.size(); ++index) {
    const Stop& stop = stops[index];
    const bool is_current = index == current;
    Stop next{{}, stop.choices, stop.number};
    for (const Range& range : stop.ranges) {
      const std::uint64_t s = range.start;
      const std::uint64_t e = range.end;
      if (is_current) {
        // Typing at either end of the current stop grows it.
        if (s <= a && b <= e) {
          next.ranges.push_back({s, shift(e)});
        } else if (e <= a) {
          next.ranges.push_back(range);
        } else if (s >= b) {
          next.ranges.push_back({shift(s), shift(e)});
        } else {
          return false;
        }
      } else {
        // An insertion where another stop starts pushes that stop along.
        if (s >= b) {
          next.ranges.push_back({shift(s), shift(e)});
        } else if (e <= a) {
          next.ranges.push_back(range);
        } else if (s <= a && b <= e) {
          next.ranges.push_back({s, shift(e)});
        } else if (a <= s && e <= b) {
          // Replaced as a whole: the range is gone.
        } else {
          return false;
        }
      }
    }
    if (!next.ranges.empty() || next.number == 0) rebuilt.push_back(std::move(next));
  }
  if (rebuilt.empty()) return false;

  const std::uint32_t current_number = stops[current].number;
  const auto found = std::ranges::find(rebuilt, current_number, &Stop::number);
  if (found == rebuilt.end()) return false;

  current = static_cast<std::uint64_t>(found - rebuilt.begin());
  stops = std::move(rebuilt);
  end = std::max(shift(end), a + n);
  start = std::min(start, a);
  return true;
}

}  // namespace vem::editor::snippet
