#include "editor/syntax/ts/highlight_cache.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace vem::editor::syntax::ts {

namespace {

std::uint64_t line_start_char(const TextSource& text, std::uint64_t line) {
  return text.byte_to_char(text.line_to_byte(line));
}

}  // namespace

void HighlightCache::edit(std::span<const TextEdit> edits) {
  for (const TextEdit& edit : edits) {
    const std::uint64_t first = edit.start_point.line;
    const std::uint64_t old_last = edit.old_end_point.line;
    const std::uint64_t new_last = edit.new_end_point.line;
    std::map<std::uint64_t, std::vector<LineSpan>> moved;
    for (auto& [line, spans] : lines_) {
      if (line < first) {
        moved.emplace_hint(moved.end(), line, std::move(spans));
      } else if (line > old_last) {
        moved.emplace_hint(moved.end(), line - old_last + new_last, std::move(spans));
      }
    }
    lines_ = std::move(moved);
  }
}

void HighlightCache::forget(std::span<const ChangedLines> changed) {
  for (const ChangedLines& range : changed) {
    lines_.erase(lines_.lower_bound(range.first),
                 range.last == UINT64_MAX ? lines_.end() : lines_.upper_bound(range.last));
  }
}

std::vector<Span> HighlightCache::highlights(const Syntax& syntax, const TextSource& text,
                                             std::uint64_t first_line, std::uint64_t end_line) {
  const std::uint64_t end = std::min<std::uint64_t>(end_line, text.len_lines());
  if (first_line >= end || !syntax.tree()) {
    lines_.clear();
    return syntax.highlights(text, first_line, end_line);
  }
  // Only the lines of this range are worth keeping.
  lines_.erase(lines_.begin(), lines_.lower_bound(first_line));
  lines_.erase(lines_.lower_bound(end), lines_.end());

  // Query each run of lines not kept, and keep its spans line by line.
  std::uint64_t line = first_line;
  while (line < end) {
    if (lines_.contains(line)) {
      ++line;
      continue;
    }
    std::uint64_t run_end = line + 1;
    while (run_end < end && !lines_.contains(run_end))
      ++run_end;
    const std::vector<Span> spans = syntax.highlights(text, line, run_end);
    auto next = spans.begin();
    for (std::uint64_t at = line; at < run_end; ++at) {
      const std::uint64_t from = line_start_char(text, at);
      const std::uint64_t to = at + 1 < text.len_lines() ? line_start_char(text, at + 1)
                                                         : text.byte_to_char(text.byte_length());
      std::vector<LineSpan>& kept = lines_[at];
      while (next != spans.end() && next->start < to) {
        kept.push_back(
            {std::max(next->start, from) - from, std::min(next->end, to) - from, next->kind});
        if (next->end > to) break;  // goes on into the next line
        ++next;
      }
    }
    line = run_end;
  }

  std::vector<Span> result;
  for (auto it = lines_.lower_bound(first_line); it != lines_.end() && it->first < end; ++it) {
    const std::uint64_t from = line_start_char(text, it->first);
    for (const LineSpan& piece : it->second) {
      const Span span{from + piece.start, from + piece.end, piece.kind};
      if (!result.empty() && result.back().end == span.start && result.back().kind == span.kind) {
        result.back().end = span.end;
      } else {
        result.push_back(span);
      }
    }
  }
  return result;
}

}  // namespace vem::editor::syntax::ts
