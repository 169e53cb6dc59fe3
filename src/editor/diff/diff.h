#pragma once

// Line and word comparison of texts.
//
// Texts are UTF-8 and every position in a result is a char index (a count of
// Unicode scalar values). Every comparison that runs a diff takes a time
// limit: past it the diff finishes with a correct but coarser result, so no
// comparison can stall the thread it runs on.
//
// The functions take plain text; callers that hold a rope pass its contents.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vem::editor::diff {

using Clock = std::chrono::steady_clock;

// A half-open range [start, end) of line numbers or char positions.
struct Range {
  std::size_t start = 0;
  std::size_t end = 0;

  std::size_t size() const { return end - start; }
  bool empty() const { return start == end; }
  friend bool operator==(const Range&, const Range&) = default;
};

enum class DiffKind : std::uint8_t { Equal = 0, Delete = 1, Insert = 2, Replace = 3 };

// One step of a line diff. The steps of a diff cover both texts completely
// and in order: an equal step covers as many old lines as new lines, a
// deletion has an empty new range where the lines went, an insertion an empty
// old range where the lines come.
struct LineDiff {
  DiffKind kind = DiffKind::Equal;
  Range old_lines;
  Range new_lines;
  friend bool operator==(const LineDiff&, const LineDiff&) = default;
};

// Changed words: char ranges of the old text that went and of the new text
// that came, each list in order and with touching changes joined.
struct WordChanges {
  std::vector<Range> deleted;
  std::vector<Range> inserted;
};

// The one stretch in which two texts differ: from char position `start` the
// old text has `removed` where the new text has `inserted`.
struct MinimalReplacement {
  std::size_t start = 0;
  std::string removed;
  std::string inserted;
  friend bool operator==(const MinimalReplacement&, const MinimalReplacement&) = default;
};

// Replace the chars `range` of the old text by `text`.
struct LineEdit {
  Range range;
  std::string text;
  friend bool operator==(const LineEdit&, const LineEdit&) = default;
};

// Line tokens are cut after every "\n", "\r\n" or lone "\r", terminator
// included; a last line without a terminator is a token too. Line numbers
// count these tokens from 0. Every step, equal ones included, is reported.
std::vector<LineDiff> diff_lines(std::string_view old_text, std::string_view new_text,
                                 Clock::duration time_limit);

// Word tokens are the maximal runs of white space (Unicode White_Space) and
// of other chars.
WordChanges diff_words(std::string_view old_text, std::string_view new_text,
                       Clock::duration time_limit);

// Compares chars from both ends without any diff; the common ending is counted
// only as far as the common beginning leaves room. None when the texts are
// equal.
std::optional<MinimalReplacement> minimal_replacement(std::string_view old_text,
                                                      std::string_view new_text);

// Whole-line edits that turn `text` into `new_text`, in text order; applying
// them from the last to the first gives `new_text`. Lines of `text` are those
// of a document, broken at "\n" only; when the line diff's lines do not map
// onto them the result is one edit of the whole text.
std::vector<LineEdit> line_edits(std::string_view text, std::string_view new_text,
                                 Clock::duration time_limit);

// The char ranges of `new_text` that it adds to `old_text`, in order, without
// white space at their ends.
std::vector<Range> added_text(std::string_view old_text, std::string_view new_text,
                              Clock::duration time_limit);

}  // namespace vem::editor::diff
