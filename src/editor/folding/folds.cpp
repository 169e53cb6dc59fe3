#include "editor/folding/folds.h"

#include <algorithm>
#include <utility>

namespace vem::editor::folding {

namespace {

bool starts_before(const CollapsedRegion& region, std::size_t line) {
  return region.start < line;
}

}  // namespace

const CollapsedRegion* Folds::hiding(std::size_t line) const {
  // Only the last region with a header above the line can hide it.
  const auto after = std::lower_bound(regions_.begin(), regions_.end(), line, starts_before);
  if (after == regions_.begin()) return nullptr;
  const CollapsedRegion& region = *(after - 1);
  return line <= region.end ? &region : nullptr;
}

bool Folds::fold(std::size_t start, std::size_t end) {
  if (start >= end || hiding(start)) return false;
  const auto first = std::lower_bound(regions_.begin(), regions_.end(), start, starts_before);
  const auto last = std::find_if(first, regions_.end(),
                                 [end](const CollapsedRegion& r) { return r.start > end; });
  regions_.insert(regions_.erase(first, last), {start, end});
  return true;
}

bool Folds::unfold(std::size_t start) {
  const auto at = std::lower_bound(regions_.begin(), regions_.end(), start, starts_before);
  if (at == regions_.end() || at->start != start) return false;
  regions_.erase(at);
  return true;
}

std::optional<std::size_t> Folds::collapsed_at(std::size_t line) const {
  const auto at = std::lower_bound(regions_.begin(), regions_.end(), line, starts_before);
  if (at == regions_.end() || at->start != line) return std::nullopt;
  return at->end;
}

std::optional<std::size_t> Folds::prev_visible(std::size_t line) const {
  if (const CollapsedRegion* region = hiding(line)) line = region->start;
  if (line == 0) return std::nullopt;
  const std::size_t above = line - 1;
  const CollapsedRegion* region = hiding(above);
  return region ? region->start : above;
}

std::uint64_t Folds::row_of(std::size_t line) const {
  if (const CollapsedRegion* region = hiding(line)) line = region->start;
  std::uint64_t row = line;
  for (const CollapsedRegion& region : regions_) {
    if (region.end >= line) break;
    row -= region.end - region.start;
  }
  return row;
}

void Folds::apply_edits(std::span<const history::TextEdit> edits) {
  for (const history::TextEdit& edit : edits) {
    const std::size_t start = edit.start_point.line;
    const std::size_t old_end = edit.old_end_point.line;
    const std::size_t new_end = edit.new_end_point.line;
    std::vector<CollapsedRegion> kept;
    kept.reserve(regions_.size());
    for (const CollapsedRegion& region : regions_) {
      const bool above = old_end < region.start ||
                         (old_end == region.start && edit.old_end_point.column == 0 &&
                          (start < region.start || edit.start_byte == edit.old_end_byte));
      if (above) {
        kept.push_back({region.start - old_end + new_end, region.end - old_end + new_end});
      } else if (start > region.end ||
                 (start == region.start && old_end == region.start && new_end == region.start)) {
        kept.push_back(region);
      }
    }
    regions_ = std::move(kept);
  }
}

}  // namespace vem::editor::folding
