#include "editor/diff/myers.h"
#include "editor/diff/tokens.h"
#include "editor/diff/utf8.h"
#include "editor/diff/word_changes.h"

namespace vem::editor::diff {
namespace {

// Adds [start, end) to the list, joining it to the last range when they touch.
void add_range(std::vector<Range>& ranges, std::size_t start, std::size_t end) {
  if (!ranges.empty() && ranges.back().end == start) {
    ranges.back().end = end;
  } else {
    ranges.push_back({start, end});
  }
}

// Byte length of the tokens [range.start, range.end).
std::size_t span_size(const std::vector<std::string_view>& tokens, const Range& range) {
  std::size_t size = 0;
  for (std::size_t i = range.start; i < range.end; ++i)
    size += tokens[i].size();
  return size;
}

std::vector<Range> to_chars(std::string_view text, const std::vector<Range>& byte_ranges) {
  CharCounter counter(text);
  std::vector<Range> ranges;
  ranges.reserve(byte_ranges.size());
  for (const Range& range : byte_ranges) {
    const std::size_t start = counter.chars_before(range.start);
    ranges.push_back({start, counter.chars_before(range.end)});
  }
  return ranges;
}

}  // namespace

ByteWordChanges diff_word_bytes(std::string_view old_text, std::string_view new_text,
                                Clock::time_point deadline) {
  const std::vector<std::string_view> old_words = word_tokens(old_text);
  const std::vector<std::string_view> new_words = word_tokens(new_text);
  const TokenIds ids = intern_tokens(old_words, new_words);
  ByteWordChanges changes;
  std::size_t old_pos = 0;
  std::size_t new_pos = 0;
  for (const TokenStep& step : diff_tokens(ids.old_ids, ids.new_ids, deadline)) {
    const std::size_t old_size = span_size(old_words, step.old_tokens);
    const std::size_t new_size = span_size(new_words, step.new_tokens);
    if (step.kind != DiffKind::Equal) {
      if (old_size > 0) add_range(changes.deleted, old_pos, old_pos + old_size);
      if (new_size > 0) add_range(changes.inserted, new_pos, new_pos + new_size);
    }
    old_pos += old_size;
    new_pos += new_size;
  }
  return changes;
}

WordChanges diff_words(std::string_view old_text, std::string_view new_text,
                       Clock::duration time_limit) {
  const ByteWordChanges changes = diff_word_bytes(old_text, new_text, deadline_after(time_limit));
  return {to_chars(old_text, changes.deleted), to_chars(new_text, changes.inserted)};
}

}  // namespace vem::editor::diff
