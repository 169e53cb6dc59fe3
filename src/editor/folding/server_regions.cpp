#include "editor/folding/server_regions.h"

#include <algorithm>
#include <cstdint>

namespace vem::editor::folding {

std::vector<FoldRegion> regions_from(std::span<const std::pair<std::size_t, std::size_t>> ranges,
                                     std::size_t line_count, std::size_t limit) {
  std::vector<std::pair<std::size_t, std::size_t>> kept;
  for (const auto& [start, end] : ranges) {
    if (start < end && end < line_count) kept.emplace_back(start, end);
  }
  std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : a.second > b.second;
  });

  std::vector<FoldRegion> regions;
  std::vector<std::size_t> ends;  // of the regions open around the current one
  for (std::size_t i = 0; i < kept.size() && regions.size() < limit; ++i) {
    const auto [start, end] = kept[i];
    if (i > 0 && kept[i - 1].first == start) continue;
    while (!ends.empty() && ends.back() < start)
      ends.pop_back();
    if (!ends.empty() && end > ends.back()) continue;
    ends.push_back(end);
    regions.push_back({start, end, ends.size()});
  }
  return regions;
}

void regions_follow(std::vector<FoldRegion>& regions, std::span<const history::TextEdit> edits) {
  for (const history::TextEdit& edit : edits) {
    const std::uint64_t start = edit.start_point.line;
    const std::uint64_t old_end = edit.old_end_point.line;
    const std::uint64_t new_end = edit.new_end_point.line;
    if (start == old_end && old_end == new_end) continue;
    // A line after the removed text moves with the text after it; a line
    // inside it lands on the line where the edit starts.
    const auto map = [&](std::size_t line) -> std::size_t {
      if (line > old_end || (line == old_end && edit.old_end_point.column == 0)) {
        return line - old_end + new_end;
      }
      return std::min<std::size_t>(line, start);
    };
    for (FoldRegion& region : regions) {
      region.start = map(region.start);
      region.end = map(region.end);
    }
    std::erase_if(regions, [](const FoldRegion& r) { return r.start >= r.end; });
  }
}

}  // namespace vem::editor::folding
