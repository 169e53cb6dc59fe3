#include "core/search/line_match.h"

#include <algorithm>
#include <utility>

#include "core/unicode/utf8.h"

namespace vem::core::search {
namespace {

bool is_continuation(std::string_view bytes, std::size_t at) {
  return (static_cast<unsigned char>(bytes[at]) & 0xC0) == 0x80;
}

}  // namespace

LineMatch LineMatch::build(std::uint64_t line, std::string_view bytes,
                           std::vector<MatchRange> ranges) {
  const std::size_t full = bytes.size();
  const std::size_t length = bytes.ends_with('\r') ? full - 1 : full;
  const std::size_t a = ranges.empty() ? 0 : ranges.front().start;
  const std::size_t b = ranges.empty() ? 0 : ranges.front().end;

  std::size_t start = 0;
  std::size_t end = length;
  if (length > kShownLineBytes) {
    // A first match that lies past the line (a caller's mistake) shows the
    // line's end rather than a window outside it.
    const std::size_t unmoved =
        std::min(a >= kShownBeforeMatch ? a - kShownBeforeMatch : 0, length);
    start = unmoved;
    end = std::min(length, unmoved + kShownLineBytes);
    if (a > kShownBeforeMatch) {
      while (start > 0 && start < length && is_continuation(bytes, start))
        --start;
    }
    if (unmoved + kShownLineBytes < length) {
      while (end - 1 > start && is_continuation(bytes, end))
        --end;
    }
  }

  LineMatch result;
  result.line = line;
  result.text = unicode::to_valid_utf8(bytes.substr(start, end - start));
  result.offset = start;
  result.truncated = end < length;
  const std::size_t matched_end = std::min({b, a + kShownLineBytes, full});
  if (a < matched_end) result.matched = unicode::to_valid_utf8(bytes.substr(a, matched_end - a));
  result.ranges = std::move(ranges);
  return result;
}

}  // namespace vem::core::search
