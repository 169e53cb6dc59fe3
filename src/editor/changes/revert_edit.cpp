#include <utility>

#include "editor/changes/changes.h"

namespace vem::editor::changes {
namespace {

// Whether base line `line` would begin at the end of a base text whose last
// line has no line break.
bool base_ends_without_break_at(const text::Rope& base, std::size_t line) {
  const std::size_t at = base.line_to_char(line);
  return at > 0 && at == base.len_chars() && base.char_at(at - 1) != U'\n';
}

}  // namespace

std::optional<RevertEdit> revert_edit(const LineChange& change, const text::Rope& base,
                                      const text::Rope& current, std::string_view expected) {
  std::size_t a = current.line_to_char(change.lines.start);
  const std::size_t b = current.line_to_char(change.lines.end);
  if (a > b || current.substr(a, b) != expected) return std::nullopt;

  std::string restored = lines_text(base, change.base);
  if (!restored.empty()) {
    // Base lines from the end of a base file without a final line break still
    // end their line when text follows them here.
    if (!restored.ends_with('\n') && b < current.len_chars()) restored += '\n';
  } else if (a < b && a > 0 && b == current.len_chars() && current.char_at(b - 1) != U'\n' &&
             base_ends_without_break_at(base, change.base.start)) {
    // Deleting the last lines of a text without a final line break takes the
    // line break before them too, so no empty last line is left; but only when
    // the base has no line break there either, or the revert would take away
    // the base's final line break.
    --a;
  }
  return RevertEdit{{a, b}, std::move(restored)};
}

}  // namespace vem::editor::changes
