#include "editor/changes/line_offsets.h"

namespace vem::editor::changes {

std::size_t line_start(std::string_view text, std::size_t line) {
  std::size_t offset = 0;
  for (std::size_t seen = 0; seen < line; ++seen) {
    const std::size_t newline = text.find('\n', offset);
    if (newline == std::string_view::npos) return text.size();
    offset = newline + 1;
  }
  return offset;
}

}  // namespace vem::editor::changes
