#include "ui/editor/code_editor_rows.h"

#include <algorithm>
#include <cmath>

namespace vem::ui::editor {
namespace {

std::size_t gutter_digits(std::size_t value) {
  std::size_t count = 1;
  while (value >= 10) {
    value /= 10;
    ++count;
  }
  return count;
}

// The line shown for a line that may be hidden: its region's header.
std::size_t fold_header_line(const vem::editor::folding::Folds& folds, std::size_t line) {
  for (const auto& region : folds.regions()) {
    if (region.start >= line) break;
    if (line <= region.end) return region.start;
  }
  return line;
}

struct RowPlace {
  std::size_t line = 0;
  std::size_t segment = 0;
  friend bool operator==(const RowPlace&, const RowPlace&) = default;
};

bool before_or_at(RowPlace a, RowPlace b) {
  return a.line < b.line || (a.line == b.line && a.segment <= b.segment);
}

// The next row after a place; false at the last row of the document.
bool next_row(const RowSource& source, std::size_t wrap, RowPlace& place) {
  if (place.segment + 1 < row_count(source, place.line, wrap)) {
    ++place.segment;
    return true;
  }
  const std::size_t next = next_visible_line(source.folds, place.line);
  if (next >= source.doc.len_lines()) return false;
  place = RowPlace{next, 0};
  return true;
}

bool previous_row(const RowSource& source, std::size_t wrap, RowPlace& place) {
  if (place.segment > 0) {
    --place.segment;
    return true;
  }
  const auto above = source.folds.prev_visible(place.line);
  if (!above) return false;
  place = RowPlace{*above, row_count(source, *above, wrap) - 1};
  return true;
}

}  // namespace

std::size_t row_total(std::size_t line_count, const vem::editor::folding::Folds& folds) {
  std::size_t hidden = 0;
  const std::size_t last = line_count == 0 ? 0 : line_count - 1;
  for (const auto& region : folds.regions()) {
    if (region.start >= last) break;
    hidden += std::min(region.end, last) - region.start;
  }
  return std::max<std::size_t>(line_count > hidden ? line_count - hidden : 1, 1);
}

std::size_t line_of_row(const vem::editor::folding::Folds& folds, std::size_t row) {
  std::size_t line = row;
  for (const auto& region : folds.regions()) {
    if (region.start >= line) break;
    line += region.end - region.start;
  }
  return line;
}

std::size_t next_visible_line(const vem::editor::folding::Folds& folds, std::size_t line) {
  if (const auto end = folds.collapsed_at(line)) return *end + 1;
  return line + 1;
}

CodeGeometry code_geometry(ImVec2 min, ImVec2 max, const CodeOptions& options, float char_width,
                           const RowSource& source, std::size_t widest) {
  CodeGeometry g;
  g.char_width = std::max(char_width, 1.0f);
  g.row_height = std::max(std::round(options.font_size * 1.4f), 1.0f);
  g.line_count = std::max<std::size_t>(source.doc.len_lines(), 1);
  g.row_total = row_total(g.line_count, source.folds);
  g.minimap_width = options.minimap && max.x - min.x >= 600.0f ? kMinimapWidth : 0.0f;
  g.left = min.x;
  g.gutter_width =
      std::ceil((static_cast<float>(std::max<std::size_t>(gutter_digits(g.line_count), 2)) + 4.8f) *
                g.char_width);
  g.text_left = min.x + g.gutter_width;
  g.top = min.y;
  g.rect_right = max.x;
  g.rect_bottom = max.y;
  g.right = max.x - g.minimap_width - kBarSize;
  g.bottom = max.y - kBarSize;
  g.view_width = std::max(g.right - g.text_left, g.char_width);
  g.view_height = std::max(g.bottom - g.top, g.row_height);
  if (options.word_wrap) {
    const float fit = std::floor(g.view_width / g.char_width);
    const std::size_t columns = fit < 1.0f ? 0 : static_cast<std::size_t>(fit);
    g.wrap_columns = std::max<std::size_t>(columns > 0 ? columns - 1 : 0, 8);
  }
  g.page_rows = static_cast<std::size_t>(
      std::max(std::floor((max.y - min.y - kBarSize) / g.row_height), 1.0f));
  const float rows = static_cast<float>(g.row_total);
  // The top padding counts in the second term too, so that the last line can
  // reach the very top of the view.
  g.content_height = std::max(rows * g.row_height + kTopPad,
                              std::max(rows - 1.0f, 0.0f) * g.row_height + kTopPad + g.view_height);
  g.content_width = (static_cast<float>(widest) + 4.0f) * g.char_width;
  return g;
}

std::size_t row_count(const RowSource& source, std::size_t line, std::size_t wrap_columns) {
  return std::max<std::size_t>(source.cache.wrapped(source.doc, line, wrap_columns).size(), 1);
}

std::size_t pos_at_column(const RowSource& source, std::size_t line, std::size_t column) {
  line = std::min(line, source.doc.len_lines() - 1);
  const LineLayout& layout = source.cache.line(source.doc, line);
  return source.doc.text.line_to_char(line) +
         layout.at_column(column, source.cache.tab_width()).chars;
}

std::size_t column_of(const RowSource& source, std::size_t pos) {
  const auto [line, column] = source.doc.line_col(pos);
  const LineLayout& layout = source.cache.line(source.doc, line);
  return layout.at_char(column, source.cache.tab_width()).column;
}

std::vector<VRow> layout_rows(const ViewState& state, const RowSource& source,
                              const CodeGeometry& g) {
  std::vector<VRow> rows;
  if (!g.wrap_columns) {
    const float first = std::floor((state.scroll.y - kTopPad) / g.row_height);
    std::size_t k = first > 0 ? static_cast<std::size_t>(first) : 0;
    const float after = std::ceil((g.view_height + state.scroll.y) / g.row_height) + 1.0f;
    const std::size_t end = std::min(after > 0 ? static_cast<std::size_t>(after) : 0, g.row_total);
    std::size_t line = line_of_row(source.folds, k);
    for (; line < g.line_count && k < end; ++k) {
      VRow row;
      row.line = line;
      row.x = g.text_left - state.scroll.x;
      row.y = g.top + kTopPad + static_cast<float>(k) * g.row_height - state.scroll.y;
      rows.push_back(row);
      line = next_visible_line(source.folds, line);
    }
    return rows;
  }
  const std::size_t wrap = *g.wrap_columns;
  float y = g.top + kTopPad - state.top_offset;
  std::size_t line = std::min(state.top_line, g.line_count - 1);
  std::size_t segment = state.top_row;
  while (line < g.line_count) {
    const std::vector<WrapSegment>& segments = source.cache.wrapped(source.doc, line, wrap);
    for (std::size_t s = std::min(segment, segments.size() - 1); s < segments.size(); ++s) {
      VRow row;
      row.line = line;
      row.start_col = segments[s].column;
      row.start_char = segments[s].chars;
      if (s + 1 < segments.size()) row.next_col = segments[s + 1].column;
      row.x = g.text_left - static_cast<float>(row.start_col) * g.char_width;
      row.y = y;
      row.first = s == 0;
      row.last = s + 1 == segments.size();
      rows.push_back(row);
      y += g.row_height;
      if (y >= g.bottom) return rows;
    }
    line = next_visible_line(source.folds, line);
    segment = 0;
  }
  return rows;
}

std::size_t hit(const RowSource& source, const std::vector<VRow>& rows, float char_width,
                float row_height, ImVec2 point) {
  if (rows.empty()) return 0;
  const VRow* row = &rows.back();
  for (const VRow& r : rows) {
    if (r.y + row_height > point.y) {
      row = &r;
      break;
    }
  }
  const float fit = std::round((point.x - row->x) / char_width);
  std::size_t column = fit > 0 ? static_cast<std::size_t>(fit) : 0;
  column = std::max(column, row->start_col);
  if (!row->last && row->next_col) {
    column = std::min(column, *row->next_col == 0 ? 0 : *row->next_col - 1);
  }
  return pos_at_column(source, row->line, column);
}

void scroll_by(ViewState& state, const RowSource& source, std::optional<std::size_t> wrap_columns,
               ImVec2 delta, float row_height) {
  if (!wrap_columns) {
    state.scroll.x += delta.x;
    state.scroll.y += delta.y;
    return;
  }
  const std::size_t wrap = *wrap_columns;
  const std::size_t line_count = source.doc.len_lines();
  float o = delta.y + state.top_offset;
  while (o < 0) {
    if (state.top_row == 0) {
      const auto above = source.folds.prev_visible(state.top_line);
      if (!above) {
        state.top_row = 0;
        o = 0;
        break;
      }
      state.top_line = *above;
      state.top_row = row_count(source, *above, wrap);
    }
    state.top_row -= 1;
    o += row_height;
  }
  while (o >= row_height) {
    if (state.top_row + 1 < row_count(source, state.top_line, wrap)) {
      ++state.top_row;
    } else {
      const std::size_t next = next_visible_line(source.folds, state.top_line);
      if (next >= line_count) {
        o = 0;
        break;
      }
      state.top_line = next;
      state.top_row = 0;
    }
    o -= row_height;
  }
  state.top_offset = o;
}

void normalise_wrap(ViewState& state, const RowSource& source, const CodeGeometry& g) {
  if (!g.wrap_columns) return;
  if (state.scroll.y != state.applied_scroll_y) {
    const double r = std::floor(std::max(state.scroll.y - kTopPad, 0.0) / g.row_height);
    const std::size_t line = line_of_row(source.folds, static_cast<std::size_t>(r));
    state.top_line = std::min(line, g.line_count - 1);
    state.top_row = 0;
    state.top_offset = 0;
  }
  if (state.top_line >= g.line_count) {
    state.top_line = g.line_count - 1;
    state.top_row = 0;
  }
  const std::size_t header = fold_header_line(source.folds, state.top_line);
  if (header != state.top_line) {
    state.top_line = header;
    state.top_row = 0;
  }
  const std::size_t segments = row_count(source, state.top_line, *g.wrap_columns);
  if (state.top_row >= segments) state.top_row = segments - 1;
  state.top_offset = std::clamp(state.top_offset, 0.0f, g.row_height - 0.01f);
}

void scroll_to_line(ViewState& state, const RowSource& source, const CodeGeometry& g,
                    std::size_t line) {
  const std::size_t target = std::min(line, g.line_count - 1);
  state.top_line = target;
  state.top_row = 0;
  state.top_offset = 0;
  const float r = static_cast<float>(source.folds.row_of(target));
  state.scroll.y = target == 0 ? 0.0f : r * g.row_height + kTopPad;
  state.applied_scroll_y = state.scroll.y;
}

std::size_t reveal_and_clamp(ViewState& state, const RowSource& source, const CodeGeometry& g,
                             bool reveal) {
  if (reveal) {
    const std::size_t head = source.doc.selection.primary().head;
    const auto [caret_line, caret_column] = source.doc.line_col(head);
    const LineLayout& layout = source.cache.line(source.doc, caret_line);
    const std::size_t c = layout.at_char(caret_column, source.cache.tab_width()).column;
    if (!g.wrap_columns) {
      const double y =
          static_cast<double>(source.folds.row_of(caret_line)) * g.row_height + kTopPad;
      if (state.scroll.y > y) {
        state.scroll.y = y - kTopPad;
      } else if (y + g.row_height > state.scroll.y + g.view_height) {
        state.scroll.y = y + g.row_height - g.view_height;
      }
      const double x = static_cast<double>(c) * g.char_width;
      const double margin = 4.0 * g.char_width;
      if (x < state.scroll.x + margin) {
        state.scroll.x = std::max(x - margin, 0.0);
      } else if (x + margin > state.scroll.x + g.view_width) {
        state.scroll.x = x + margin - g.view_width;
      }
      state.widest = std::max(state.widest, c + 1);
    } else {
      const std::size_t wrap = *g.wrap_columns;
      RowPlace caret{fold_header_line(source.folds, caret_line), 0};
      if (caret.line == caret_line) {
        const std::vector<WrapSegment>& segments =
            source.cache.wrapped(source.doc, caret_line, wrap);
        for (std::size_t s = 0; s < segments.size(); ++s) {
          if (segments[s].chars <= caret_column) caret.segment = s;
        }
      }
      const RowPlace top{state.top_line, state.top_row};
      if (before_or_at(caret, top)) {
        state.top_line = caret.line;
        state.top_row = caret.segment;
        state.top_offset = 0;
      } else {
        const std::size_t v =
            std::max<std::size_t>(static_cast<std::size_t>(g.view_height / g.row_height), 1);
        RowPlace walk = top;
        std::size_t k = 0;
        while (k < v && !(walk == caret)) {
          if (!next_row(source, wrap, walk)) break;
          ++k;
        }
        const bool found = walk == caret;
        if (!found || k >= v || (k == v - 1 && state.top_offset != 0.0f)) {
          RowPlace up = caret;
          for (std::size_t i = 0; i + 1 < v; ++i) {
            if (!previous_row(source, wrap, up)) break;
          }
          state.top_line = up.line;
          state.top_row = up.segment;
          state.top_offset = 0;
        }
      }
    }
  }
  const double max_x = std::max(g.content_width - g.view_width, 0.0);
  const double max_y = std::max(g.content_height - g.view_height, 0.0);
  state.scroll.x = std::clamp(state.scroll.x, 0.0, max_x);
  state.scroll.y = std::clamp(state.scroll.y, 0.0, max_y);
  state.max_scroll_y = max_y;
  if (g.wrap_columns) {
    state.scroll.x = 0;
    const double r = static_cast<double>(source.folds.row_of(state.top_line));
    state.scroll.y = std::min(r * g.row_height + kTopPad, max_y);
    state.applied_scroll_y = state.scroll.y;
    return state.top_line;
  }
  const double first = std::floor(std::max(state.scroll.y - kTopPad, 0.0) / g.row_height);
  return std::min(line_of_row(source.folds, static_cast<std::size_t>(first)), g.line_count - 1);
}

}  // namespace vem::ui::editor
