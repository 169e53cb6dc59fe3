#include <algorithm>

#include "core/unicode/trim.h"
#include "editor/document/document.h"

namespace vem::editor::document {

namespace {

// The leading run of spaces and tabs.
std::string_view leading_blanks(std::string_view s) {
  return s.substr(0, std::min(s.find_first_not_of(" \t"), s.size()));
}

bool ends_with_opening_bracket(std::string_view s) {
  const std::string_view trimmed = core::unicode::trim_white_space(s);
  return trimmed.ends_with('(') || trimmed.ends_with('[') || trimmed.ends_with('{');
}

}  // namespace

void Document::insert_newline() {
  const std::string unit = indent.unit_string();
  std::vector<Repl> repls;
  for (const selection::Range& r : selection.ranges()) {
    const std::size_t line_start = text.line_to_char(text.char_to_line(r.start()));
    const std::string before = text.substr(line_start, r.start());
    std::string replacement = "\n";
    replacement += leading_blanks(before);
    if (ends_with_opening_bracket(before)) replacement += unit;
    repls.push_back({std::move(replacement), r.start(), r.end()});
  }
  replace(std::move(repls), history::EditKind::Other);
}

}  // namespace vem::editor::document
