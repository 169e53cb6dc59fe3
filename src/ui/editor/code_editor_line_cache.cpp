#include "ui/editor/code_editor_line_cache.h"

#include <algorithm>
#include <optional>

#include "core/unicode/properties.h"
#include "ui/editor/code_editor_walk.h"

namespace vem::ui::editor {
namespace {

// Graphemes between checkpoints: a query walks at most this many.
constexpr std::size_t kCheckpointStride = 2048;
// Lines kept before the cache starts afresh.
constexpr std::size_t kMaxCachedLines = 8192;

const LinePoint& checkpoint_at_or_before(const std::vector<LinePoint>& points, std::size_t value,
                                         std::size_t LinePoint::*field) {
  auto it = std::upper_bound(points.begin(), points.end(), value,
                             [field](std::size_t v, const LinePoint& p) { return v < p.*field; });
  return it == points.begin() ? points.front() : *std::prev(it);
}

bool white_grapheme(std::string_view g) {
  if (g.size() == 1) {
    const char c = g[0];
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
  }
  for (std::size_t at = 0; at < g.size();) {
    const core::unicode::DecodedScalar d = core::unicode::decode_utf8(g, at);
    if (!core::unicode::is_white_space(d.scalar)) return false;
    at += std::max<std::size_t>(d.length, 1);
  }
  return true;
}

bool plain_ascii_byte(unsigned char c) {
  return c >= 0x20 && c < 0x7f;
}

// Walks a whole line once, keeping a checkpoint every stretch of graphemes.
// Printable ASCII, by far the most common text, is counted a run at a time.
LinePoint scan_line(std::string_view text, std::size_t tab_width, std::vector<LinePoint>& out) {
  out.assign(1, LinePoint{});
  LinePoint at;
  std::size_t count = 0;  // graphemes so far
  const std::size_t n = text.size();
  while (at.byte < n) {
    std::size_t end = at.byte;
    while (end < n && plain_ascii_byte(static_cast<unsigned char>(text[end])))
      ++end;
    // The last char of the run may start a grapheme with the next non-ASCII char.
    if (end < n && end > at.byte && static_cast<unsigned char>(text[end]) >= 0x80) --end;
    const std::size_t run = end - at.byte;
    for (std::size_t next = (count / kCheckpointStride + 1) * kCheckpointStride; next < count + run;
         next += kCheckpointStride) {
      const std::size_t step = next - count;
      out.push_back(LinePoint{at.byte + step, at.chars + step, at.column + step});
    }
    at = LinePoint{end, at.chars + run, at.column + run};
    count += run;
    if (at.byte >= n) break;
    // Anything else goes through the grapheme walk until plain text resumes.
    bool first = true;
    at = walk_line(text, at, tab_width, [&](const LinePoint& p, std::string_view, std::size_t) {
      if (!first && plain_ascii_byte(static_cast<unsigned char>(text[p.byte])) &&
          (p.byte + 1 >= n || static_cast<unsigned char>(text[p.byte + 1]) < 0x80)) {
        return false;
      }
      first = false;
      if (count != 0 && count % kCheckpointStride == 0) out.push_back(p);
      ++count;
      return true;
    });
  }
  return at;
}

}  // namespace

LinePoint LineLayout::at_char(std::size_t target, std::size_t tab_width) const {
  target = std::min(target, chars);
  const LinePoint& from = checkpoint_at_or_before(checkpoints, target, &LinePoint::chars);
  return walk_line(text, from, tab_width,
                   [&](const LinePoint& at, std::string_view g, std::size_t) {
                     const std::size_t n = g.size() == 1 ? 1 : core::unicode::scalar_count(g);
                     return at.chars + n <= target;
                   });
}

LinePoint LineLayout::at_column(std::size_t column, std::size_t tab_width) const {
  const LinePoint& from = checkpoint_at_or_before(checkpoints, column, &LinePoint::column);
  return walk_line(text, from, tab_width,
                   [&](const LinePoint& at, std::string_view, std::size_t w) {
                     return at.column + w <= column;
                   });
}

void LineCache::follow(std::uint64_t document, const vem::editor::document::Document& doc) {
  const std::size_t tab = static_cast<std::size_t>(std::max<std::uint64_t>(doc.tab_size, 1));
  if (valid_ && document_ == document && edits_ == doc.edit_count && length_ == doc.len_chars() &&
      tab_width_ == tab) {
    return;
  }
  lines_.clear();
  document_ = document;
  edits_ = doc.edit_count;
  length_ = doc.len_chars();
  tab_width_ = tab;
  valid_ = true;
}

const LineLayout& LineCache::line(const vem::editor::document::Document& doc, std::size_t line) {
  return entry(doc, line);
}

LineLayout& LineCache::entry(const vem::editor::document::Document& doc, std::size_t line) {
  auto found = lines_.find(line);
  if (found != lines_.end()) return found->second;
  if (lines_.size() >= kMaxCachedLines) lines_.clear();
  LineLayout layout;
  layout.text = doc.line_text(line);
  const LinePoint last = scan_line(layout.text, tab_width_, layout.checkpoints);
  layout.chars = last.chars;
  layout.width = last.column;
  return lines_.emplace(line, std::move(layout)).first->second;
}

const std::vector<WrapSegment>& LineCache::wrapped(const vem::editor::document::Document& doc,
                                                   std::size_t line, std::size_t wrap_columns) {
  LineLayout& layout = entry(doc, line);
  if (layout.wrap_columns == wrap_columns && !layout.segments.empty()) return layout.segments;
  layout.segments.assign(1, WrapSegment{0, 0});
  layout.wrap_columns = wrap_columns;
  if (wrap_columns == 0) return layout.segments;
  // The soft-wrap rules of the display module, walked with the cache's fast
  // path: a row breaks before the grapheme that would overflow it, after the
  // last white space of the row when there is one.
  struct Opportunity {
    WrapSegment at;
    std::size_t width;  // of the row up to there
  };
  std::optional<Opportunity> opportunity;
  std::size_t row = 0;
  walk_line(layout.text, LinePoint{}, tab_width_,
            [&](const LinePoint& at, std::string_view g, std::size_t w) {
              if (at.chars > layout.segments.back().chars && row + w > wrap_columns) {
                if (opportunity && opportunity->at.chars > layout.segments.back().chars) {
                  layout.segments.push_back(opportunity->at);
                  row -= opportunity->width;
                } else {
                  layout.segments.push_back(WrapSegment{at.chars, at.column});
                  row = 0;
                }
                opportunity.reset();
              }
              row += w;
              if (white_grapheme(g)) {
                const std::size_t n = g.size() == 1 ? 1 : core::unicode::scalar_count(g);
                opportunity = Opportunity{WrapSegment{at.chars + n, at.column + w}, row};
              }
              return true;
            });
  return layout.segments;
}

}  // namespace vem::ui::editor
