// Folding in an open document: the bound view's collapsed regions, from the
// language server's folding regions when it sent some, else from the text's
// indentation.

#include <algorithm>

#include "editor/folding/indentation.h"
#include "editor/text/lines.h"
#include "workbench/documents/open_document.h"

namespace vem::workbench::documents {

namespace {

using editor::folding::CollapsedRegion;
using editor::folding::FoldRegion;
using editor::selection::Range;

// How far up fold_at_cursor looks for the header of an indentation block.
constexpr std::uint64_t kFoldSearchLines = 20000;

const CollapsedRegion* hiding(const editor::folding::Folds& folds, std::uint64_t line) {
  for (const CollapsedRegion& region : folds.regions()) {
    if (region.start < line && line <= region.end) return &region;
  }
  return nullptr;
}

}  // namespace

std::vector<FoldRegion> OpenDocument::fold_regions() const {
  if (lang.folds) return *lang.folds;
  return editor::folding::all_regions(doc.text, doc.tab_size);
}

void OpenDocument::place(std::vector<Range> ranges, std::size_t primary) {
  for (Range& range : ranges)
    range.goal.reset();
  doc.set_selection(editor::selection::Selection(std::move(ranges), primary));
}

bool OpenDocument::can_fold(std::uint64_t line) const {
  if (lang.folds) {
    return std::any_of(lang.folds->begin(), lang.folds->end(),
                       [&](const FoldRegion& region) { return region.start == line; });
  }
  return editor::folding::can_fold(doc.text, line, doc.tab_size);
}

bool OpenDocument::toggle_fold(std::uint64_t line) {
  if (folds.unfold(line)) {
    ++generation;
    return true;
  }
  std::optional<std::uint64_t> end;
  if (lang.folds) {
    // Sorted by start and then by decreasing end: the last region that starts
    // at or before the line is, of those that start on it, the shortest.
    const FoldRegion* found = nullptr;
    for (const FoldRegion& region : *lang.folds) {
      if (region.start <= line) found = &region;
    }
    if (found && found->start == line) end = found->end;
  } else {
    end = editor::folding::fold_end(doc.text, line, doc.tab_size);
  }
  if (!end || !folds.fold(line, *end)) return false;
  std::vector<Range> ranges = doc.selection.ranges();
  bool moved = false;
  const std::uint64_t header_end = editor::text::line_end(doc.text, line);
  for (Range& range : ranges) {
    for (std::size_t* at : {&range.anchor, &range.head}) {
      const std::uint64_t at_line = doc.text.char_to_line(*at);
      if (line < at_line && at_line <= *end) {
        *at = header_end;
        moved = true;
      }
    }
  }
  if (moved) place(std::move(ranges), doc.selection.primary_index());
  ++generation;
  return true;
}

bool OpenDocument::fold_at_cursor() {
  const std::uint64_t cursor_line = doc.text.char_to_line(doc.selection.primary().head);
  if (!lang.folds) {
    const std::uint64_t lowest =
        cursor_line > kFoldSearchLines ? cursor_line - kFoldSearchLines : 0;
    for (std::uint64_t line = cursor_line + 1; line-- > lowest;) {
      if (folds.collapsed_at(line)) continue;
      const std::optional<std::uint64_t> end =
          editor::folding::fold_end(doc.text, line, doc.tab_size);
      if (end && *end >= cursor_line) return toggle_fold(line);
    }
    return false;
  }
  const FoldRegion* chosen = nullptr;
  for (const FoldRegion& region : *lang.folds) {
    if (region.start > cursor_line || cursor_line > region.end) continue;
    if (folds.collapsed_at(region.start)) continue;
    if (!chosen || region.depth >= chosen->depth) chosen = &region;
  }
  return chosen && toggle_fold(chosen->start);
}

bool OpenDocument::unfold_at_cursor() {
  if (!folds.unfold(doc.text.char_to_line(doc.selection.primary().head))) return false;
  ++generation;
  return true;
}

std::size_t OpenDocument::fold_level(bool by_level, std::uint64_t level) {
  const std::vector<FoldRegion> regions = fold_regions();
  std::vector<std::uint64_t> cursor_lines;
  for (const Range& range : doc.selection.ranges()) {
    cursor_lines.push_back(doc.text.char_to_line(range.head));
  }
  const bool had_folds = !folds.regions().empty();
  folds = editor::folding::Folds{};
  const std::uint64_t wanted = by_level ? std::max<std::uint64_t>(level, 1) : 1;
  std::size_t folded = 0;
  for (const FoldRegion& region : regions) {
    if (region.depth != wanted) continue;
    const bool hides_cursor = std::any_of(cursor_lines.begin(), cursor_lines.end(), [&](auto c) {
      return region.start < c && c <= region.end;
    });
    if (!hides_cursor && folds.fold(region.start, region.end)) ++folded;
  }
  if (had_folds || folded > 0) ++generation;
  return folded;
}

bool OpenDocument::unfold_all() {
  if (folds.regions().empty()) return false;
  folds = editor::folding::Folds{};
  ++generation;
  return true;
}

void OpenDocument::settle_folds(SettleMode mode) {
  if (folds.regions().empty()) return;
  std::vector<Range> ranges = doc.selection.ranges();
  const bool any_hidden = std::any_of(ranges.begin(), ranges.end(), [&](const Range& range) {
    return hiding(folds, doc.text.char_to_line(range.head)) != nullptr;
  });
  if (!any_hidden) return;
  if (mode == SettleMode::Reveal) {
    for (const Range& range : ranges) {
      if (const CollapsedRegion* region = hiding(folds, doc.text.char_to_line(range.head))) {
        folds.unfold(region->start);
      }
    }
    ++generation;
    return;
  }
  for (Range& range : ranges) {
    const CollapsedRegion* region = hiding(folds, doc.text.char_to_line(range.head));
    if (!region) continue;
    std::uint64_t line = region->start;
    if (mode == SettleMode::Down && region->end + 1 < doc.len_lines()) line = region->end + 1;
    const std::uint64_t column = range.goal ? *range.goal : doc.display_col(range.head);
    const std::uint64_t head = doc.pos_at_display(line, column, false);
    if (range.anchor == range.head) range.anchor = head;
    range.head = head;
    range.goal = column;
  }
  doc.set_selection(editor::selection::Selection(std::move(ranges), doc.selection.primary_index()));
}

}  // namespace vem::workbench::documents
