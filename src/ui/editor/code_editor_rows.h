#pragma once

// The visible rows of the code editor: the frame's geometry, soft wrap and
// collapsed folds, the rows laid out for a frame, hit testing from a point to
// a text position, wheel scrolling, scroll requests and keeping the caret in
// view. Only the visible lines are ever laid out.

#include <cstddef>
#include <optional>
#include <vector>

#include "editor/document/document.h"
#include "editor/folding/folds.h"
#include "imgui.h"
#include "ui/editor/code_editor_line_cache.h"
#include "ui/editor/code_editor_types.h"

namespace vem::ui::editor {

// What the rows are computed from: the document, its collapsed folds and the
// view's line cache.
struct RowSource {
  const vem::editor::document::Document& doc;
  const vem::editor::folding::Folds& folds;
  LineCache& cache;
};

// The frame's geometry for the rectangle min..max.
CodeGeometry code_geometry(ImVec2 min, ImVec2 max, const CodeOptions& options, float char_width,
                           const RowSource& source, std::size_t widest);

// Lines not hidden inside a collapsed fold; at least 1.
std::size_t row_total(std::size_t line_count, const vem::editor::folding::Folds& folds);
// The line shown on a visible row (without wrap).
std::size_t line_of_row(const vem::editor::folding::Folds& folds, std::size_t row);
// The line after `line`, past the hidden lines of a region that starts at it.
std::size_t next_visible_line(const vem::editor::folding::Folds& folds, std::size_t line);

// The wrap segments of a line at the width; at least one.
std::size_t row_count(const RowSource& source, std::size_t line, std::size_t wrap_columns);
// The char position of a display column of a line.
std::size_t pos_at_column(const RowSource& source, std::size_t line, std::size_t column);
// The display column of a char position.
std::size_t column_of(const RowSource& source, std::size_t pos);

std::vector<VRow> layout_rows(const ViewState& state, const RowSource& source,
                              const CodeGeometry& geometry);

// The text position under a point; 0 without rows.
std::size_t hit(const RowSource& source, const std::vector<VRow>& rows, float char_width,
                float row_height, ImVec2 point);

void scroll_by(ViewState& state, const RowSource& source, std::optional<std::size_t> wrap_columns,
               ImVec2 delta, float row_height);

// A scroll bar or the minimap moved `scroll` y of a wrapped view, or the
// document changed under it: the top line and segment follow.
void normalise_wrap(ViewState& state, const RowSource& source, const CodeGeometry& geometry);

// Shows the line at the top of the view.
void scroll_to_line(ViewState& state, const RowSource& source, const CodeGeometry& geometry,
                    std::size_t line);

// Scrolls the primary caret into view when asked, clamps the scroll, and
// returns the first visible line.
std::size_t reveal_and_clamp(ViewState& state, const RowSource& source,
                             const CodeGeometry& geometry, bool reveal);

}  // namespace vem::ui::editor
