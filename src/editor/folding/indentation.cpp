#include "editor/folding/indentation.h"

#include <algorithm>
#include <utility>

namespace vem::editor::folding {

std::optional<std::uint64_t> indent_of(const text::Rope& text, std::size_t line,
                                       std::uint64_t tab_width) {
  if (line >= text.len_lines()) return std::nullopt;
  const std::uint64_t t = tab_width == 0 ? 1 : tab_width;
  std::uint64_t w = 0;
  text::CharCursor cursor = text.chars_at(text.line_to_char(line));
  for (;;) {
    const std::optional<char32_t> c = cursor.next();
    if (!c || *c == U'\n' || *c == U'\r') return std::nullopt;
    if (*c == U' ') {
      ++w;
    } else if (*c == U'\t') {
      w += t - w % t;
    } else {
      return w;
    }
  }
}

std::optional<std::size_t> fold_end(const text::Rope& text, std::size_t line,
                                    std::uint64_t tab_width) {
  const std::size_t count = text.len_lines();
  if (line >= count) return std::nullopt;
  const std::optional<std::uint64_t> base = indent_of(text, line, tab_width);
  if (!base) return std::nullopt;
  std::optional<std::size_t> end;
  for (std::size_t l = line + 1; l < count; ++l) {
    const std::optional<std::uint64_t> w = indent_of(text, l, tab_width);
    if (!w) continue;
    if (*w <= *base) break;
    end = l;
  }
  return end;
}

bool can_fold(const text::Rope& text, std::size_t line, std::uint64_t tab_width) {
  const std::size_t count = text.len_lines();
  if (line >= count) return false;
  const std::optional<std::uint64_t> base = indent_of(text, line, tab_width);
  if (!base) return false;
  for (std::size_t l = line + 1; l < count; ++l) {
    if (const std::optional<std::uint64_t> w = indent_of(text, l, tab_width)) return *w > *base;
  }
  return false;
}

std::vector<FoldRegion> all_regions(const text::Rope& text, std::uint64_t tab_width) {
  struct Open {
    std::size_t index;  // into regions
    std::uint64_t indent;
  };
  std::vector<FoldRegion> regions;
  std::vector<Open> open;
  std::optional<std::pair<std::size_t, std::uint64_t>> previous;  // line and its indentation
  const std::size_t count = text.len_lines();
  for (std::size_t line = 0; line < count; ++line) {
    const std::optional<std::uint64_t> w = indent_of(text, line, tab_width);
    if (!w) continue;
    while (!open.empty() && open.back().indent >= *w)
      open.pop_back();
    if (previous && previous->second < *w) {
      regions.push_back({previous->first, line, open.size() + 1});
      open.push_back({regions.size() - 1, previous->second});
    }
    previous = {line, *w};
    for (const Open& block : open)
      regions[block.index].end = line;
  }
  std::stable_sort(regions.begin(), regions.end(),
                   [](const FoldRegion& a, const FoldRegion& b) { return a.start < b.start; });
  return regions;
}

}  // namespace vem::editor::folding
