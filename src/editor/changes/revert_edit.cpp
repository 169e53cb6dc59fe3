#include <utility>

#include "core/unicode/utf8.h"
#include "editor/changes/changes.h"
#include "editor/changes/line_offsets.h"

namespace vem::editor::changes {
namespace {

// Whether base line `line` would begin at the end of a base text whose last
// line has no line break.
bool base_ends_without_break_at(std::string_view base, std::size_t line) {
  const std::size_t at = line_start(base, line);
  return at > 0 && at == base.size() && base[at - 1] != '\n';
}

}  // namespace

std::optional<RevertEdit> revert_edit(const LineChange& change, std::string_view base,
                                      std::string_view current, std::string_view expected) {
  std::size_t a = line_start(current, change.lines.start);
  const std::size_t b = line_start(current, change.lines.end);
  if (a > b || current.substr(a, b - a) != expected) return std::nullopt;

  std::string restored = lines_text(base, change.base);
  if (!restored.empty()) {
    // Base lines from the end of a base file without a final line break still
    // end their line when text follows them here.
    if (!restored.ends_with('\n') && b < current.size()) restored += '\n';
  } else if (a < b && a > 0 && b == current.size() && !current.substr(a, b - a).ends_with('\n') &&
             base_ends_without_break_at(base, change.base.start)) {
    // Deleting the last lines of a text without a final line break takes the
    // line break before them too, so no empty last line is left; but only when
    // the base has no line break there either, or the revert would take away
    // the base's final line break.
    --a;
  }

  const std::size_t start_char = core::unicode::scalar_count(current.substr(0, a));
  const std::size_t end_char = start_char + core::unicode::scalar_count(current.substr(a, b - a));
  return RevertEdit{{start_char, end_char}, std::move(restored)};
}

}  // namespace vem::editor::changes
