#include "core/search/text_search.h"

#include <algorithm>

namespace vem::core::search::engine {

std::optional<FileMatches> search_text(const std::string& path, std::string_view text,
                                       const matcher::Matcher& matcher, std::size_t max_lines) {
  const std::size_t limit = std::max<std::size_t>(max_lines, 1);
  FileMatches found{path, true, {}, true};
  std::size_t position = 0;
  std::size_t counted_to = 0;
  std::uint64_t line_feeds = 0;
  while (auto candidate = matcher.find_candidate(text, position)) {
    const std::size_t before = text.substr(position, candidate->start - position).rfind('\n');
    const std::size_t line_start =
        before == std::string_view::npos ? position : position + before + 1;
    std::size_t line_end = text.find('\n', line_start);
    if (line_end == std::string_view::npos) line_end = text.size();
    line_feeds += static_cast<std::uint64_t>(
        std::count(text.begin() + static_cast<std::ptrdiff_t>(counted_to),
                   text.begin() + static_cast<std::ptrdiff_t>(line_start), '\n'));
    counted_to = line_start;
    const std::string_view line = text.substr(line_start, line_end - line_start);
    std::vector<MatchRange> ranges = matcher.line_matches(line);
    if (!ranges.empty()) {
      found.lines.push_back(LineMatch::build(line_feeds + 1, line, std::move(ranges)));
      if (found.lines.size() >= limit) break;
    }
    if (line_end == text.size()) break;
    position = line_end + 1;
  }
  if (found.lines.empty()) return std::nullopt;
  return found;
}

}  // namespace vem::core::search::engine
