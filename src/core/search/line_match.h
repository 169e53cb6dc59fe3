#pragma once

// One matching line as every search in files reports it: the text shown for
// the line (a window of about 400 bytes around the first match when the line
// is long), where that text starts in the line, and the byte ranges of the
// matches relative to the whole line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vem::core::search {

// A match in a line: bytes [start, end), counted from the line's start.
struct MatchRange {
  std::size_t start = 0;
  std::size_t end = 0;
  friend bool operator==(const MatchRange&, const MatchRange&) = default;
};

// Lines longer than this are shown as a window of this many bytes.
inline constexpr std::size_t kShownLineBytes = 400;
// How far before the first match the window of a long line starts.
inline constexpr std::size_t kShownBeforeMatch = 100;

struct LineMatch {
  std::uint64_t line = 0;  // counted from 1
  // The shown bytes as UTF-8 (ill-formed sequences replaced by U+FFFD),
  // never with the line's final carriage return.
  std::string text;
  std::size_t offset = 0;  // where `text` starts in the line
  bool truncated = false;  // `text` ends before the line does
  std::vector<MatchRange> ranges;
  // The first match's text, at most 400 bytes of it, converted like `text`;
  // empty without a match.
  std::string matched;

  // `bytes` is the line without its line feed; a final carriage return is
  // left out of what is shown. Any ranges are accepted: ranges past the line
  // only shorten `matched`.
  static LineMatch build(std::uint64_t line, std::string_view bytes,
                         std::vector<MatchRange> ranges);

  friend bool operator==(const LineMatch&, const LineMatch&) = default;
};

}  // namespace vem::core::search
