#include "editor/changes/changes.h"

namespace vem::editor::changes {

std::string lines_text(const text::Rope& text, Range lines) {
  const std::size_t from = text.line_to_char(lines.start);
  const std::size_t to = text.line_to_char(lines.end);
  if (from >= to) return {};
  return text.substr(from, to);
}

}  // namespace vem::editor::changes
