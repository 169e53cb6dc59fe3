#include "editor/changes/changes.h"
#include "editor/changes/line_offsets.h"

namespace vem::editor::changes {

std::string lines_text(std::string_view text, Range lines) {
  const std::size_t from = line_start(text, lines.start);
  const std::size_t to = line_start(text, lines.end);
  if (from >= to) return {};
  return std::string(text.substr(from, to - from));
}

}  // namespace vem::editor::changes
