#include "editor/diff/diff.h"
#include "editor/diff/differing_stretch.h"
#include "editor/diff/myers.h"
#include "editor/diff/utf8.h"
#include "editor/diff/word_changes.h"

namespace vem::editor::diff {
namespace {

// Above this many changed bytes the change is reported whole rather than
// refined by words.
constexpr std::size_t kWordRefinementLimit = 65536;

// The range without white space at either end; empty when nothing else is in it.
Range trim_white_space(std::string_view text, Range range) {
  while (range.start < range.end) {
    const std::size_t size = char_size_at(text, range.start);
    if (!is_white_space(text, range.start, size)) break;
    range.start += size;
  }
  while (range.end > range.start) {
    const std::size_t last = char_start_before(text, range.end);
    if (!is_white_space(text, last, range.end - last)) break;
    range.end = last;
  }
  return range;
}

}  // namespace

std::vector<Range> added_text(std::string_view old_text, std::string_view new_text,
                              Clock::duration time_limit) {
  const Clock::time_point deadline = deadline_after(time_limit);
  const std::optional<DifferingStretch> stretch = differing_stretch(old_text, new_text);
  if (!stretch || stretch->new_end == stretch->start) return {};
  const std::size_t start = stretch->start;
  const std::string_view inserted = new_text.substr(start, stretch->new_end - start);
  const std::size_t removed_size = stretch->old_end - start;

  const bool whole_lines_added =
      removed_size == 0 && (start == 0 || old_text[start - 1] == '\n') && inserted.back() == '\n';
  if (whole_lines_added || removed_size + inserted.size() > kWordRefinementLimit) {
    const std::size_t from = char_count(old_text.substr(0, start));
    return {{from, from + char_count(inserted)}};
  }

  // Refine over the whole lines around the change, which are the same in
  // both texts outside the stretch.
  const std::size_t previous_break =
      start == 0 ? std::string_view::npos : old_text.rfind('\n', start - 1);
  const std::size_t line_start = previous_break == std::string_view::npos ? 0 : previous_break + 1;
  const std::size_t next_break = old_text.find('\n', stretch->old_end);
  const std::size_t tail =
      (next_break == std::string_view::npos ? old_text.size() : next_break + 1) - stretch->old_end;
  const std::string_view old_piece =
      old_text.substr(line_start, stretch->old_end + tail - line_start);
  const std::string_view new_piece =
      new_text.substr(line_start, stretch->new_end + tail - line_start);

  std::vector<Range> added;
  CharCounter counter(new_text);
  for (const Range& range : diff_word_bytes(old_piece, new_piece, deadline).inserted) {
    const Range trimmed = trim_white_space(new_piece, range);
    if (trimmed.empty()) continue;
    const std::size_t from = counter.chars_before(line_start + trimmed.start);
    added.push_back({from, counter.chars_before(line_start + trimmed.end)});
  }
  return added;
}

}  // namespace vem::editor::diff
