#include "editor/syntax/ts/highlight_cache.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

namespace vem::editor::syntax::ts {

namespace {

// Past this many bytes on screen (very long lines), each line is looked up
// on its own instead.
constexpr std::size_t kMostLineStartBytesScanned = std::size_t{1} << 16;

// The char index where each line of [first_line, end_line] starts (the
// text's length in chars for a line at its end), found in one pass over the
// screen's text: looking each line up in the rope would scan its chunk again
// for every line.
std::vector<std::uint64_t> cached_line_starts(const TextSource& text, std::uint64_t first_line,
                                              std::uint64_t end_line) {
  std::vector<std::uint64_t> starts;
  starts.reserve(end_line - first_line + 1);
  std::size_t byte = text.line_to_byte(first_line);
  if (text.line_to_byte(end_line) - byte > kMostLineStartBytesScanned) {
    for (std::uint64_t line = first_line; line <= end_line; ++line)
      starts.push_back(text.byte_to_char(text.line_to_byte(line)));
    return starts;
  }
  std::uint64_t chars = text.byte_to_char(byte);
  starts.push_back(chars);
  while (starts.size() < end_line - first_line + 1) {
    const std::string_view piece = text.rest_of_chunk(byte);
    if (piece.empty()) {
      starts.push_back(chars);
      continue;
    }
    for (const char c : piece) {
      if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++chars;
      if (c == '\n') {
        starts.push_back(chars);
        if (starts.size() == end_line - first_line + 1) break;
      }
    }
    byte += piece.size();
  }
  return starts;
}

}  // namespace

void HighlightCache::edit(std::span<const TextEdit> edits) {
  for (const TextEdit& edit : edits) {
    const std::uint64_t old_last = edit.old_end_point.line;
    const std::uint64_t new_last = edit.new_end_point.line;
    auto after =
        lines_.erase(lines_.lower_bound(edit.start_point.line), lines_.upper_bound(old_last));
    if (new_last == old_last) continue;
    // The lines below move as they are: their nodes are taken out and put
    // back under their new numbers, without copying their spans.
    std::map<std::uint64_t, std::vector<LineSpan>> moved;
    while (after != lines_.end()) {
      auto node = lines_.extract(after++);
      node.key() = node.key() - old_last + new_last;
      moved.insert(moved.end(), std::move(node));
    }
    lines_.merge(moved);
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

  const std::vector<std::uint64_t> starts = cached_line_starts(text, first_line, end);
  const auto line_start = [&](std::uint64_t line) { return starts[line - first_line]; };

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
      const std::uint64_t from = line_start(at);
      const std::uint64_t to = line_start(at + 1);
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
    const std::uint64_t from = line_start(it->first);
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
