#include <algorithm>
#include <array>

#include "core/unicode/properties.h"
#include "editor/document/document.h"
#include "editor/text/lines.h"

namespace vem::editor::document {

namespace {

constexpr std::size_t kDetectLines = 2000;

}  // namespace

std::string Indent::unit_string() const {
  if (std::holds_alternative<Tabs>(unit)) return "\t";
  return std::string(std::max<std::uint32_t>(std::get<Spaces>(unit).width, 1), ' ');
}

std::optional<Indent> Document::detect_indent() const {
  std::size_t tab_lines = 0, spaced_lines = 0, previous = 0;
  std::array<std::size_t, 9> steps{};  // counts of indentation steps 2 to 8
  const std::size_t lines = std::min(len_lines(), kDetectLines);
  for (std::size_t line = 0; line < lines; ++line) {
    const std::size_t end = text::line_end(text, line);
    text::CharCursor cur = text.chars_at(text.line_to_char(line));
    std::size_t spaces = 0;
    std::optional<char32_t> first;  // the first char that is not a space
    bool content = false;
    while (cur.pos() < end) {
      const char32_t c = *cur.next();
      if (!first && c == U' ') {
        ++spaces;
        continue;
      }
      if (!first) first = c;
      if (!core::unicode::is_white_space(c)) {
        content = true;
        break;
      }
    }
    if (!content) continue;
    if (first == U'\t') {
      ++tab_lines;
      continue;
    }
    if (spaces > 0) ++spaced_lines;
    const std::size_t step = spaces > previous ? spaces - previous : previous - spaces;
    if (step >= 2 && step <= 8) ++steps[step];
    previous = spaces;
  }
  if (tab_lines + spaced_lines < 2) return std::nullopt;
  if (tab_lines > spaced_lines) return Indent(Indent::Tabs{});
  std::size_t best = 0;
  for (std::size_t step = 2; step <= 8; ++step)
    if (steps[step] > steps[best]) best = step;
  if (best == 0) return std::nullopt;
  return Indent(Indent::Spaces{static_cast<std::uint32_t>(best)});
}

}  // namespace vem::editor::document
